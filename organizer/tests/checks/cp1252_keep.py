# Windows-1252 as the tables use it: Python's codec knows no character for the
# five unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D; the program keeps
# them as U+0081 and so on in both directions, and so does this error handler:
#   DBF(path, encoding="cp1252", char_decode_errors=KEEP)
#   text.encode("cp1252", KEEP)
import codecs

KEEP = "cp1252-keep"


def _keep(error):
    if isinstance(error, UnicodeDecodeError):
        part = error.object[error.start:error.end]
        return "".join(chr(b) for b in part), error.end
    if isinstance(error, UnicodeEncodeError):
        part = error.object[error.start:error.end]
        if all(ord(c) in (0x81, 0x8D, 0x8F, 0x90, 0x9D) for c in part):
            return bytes(ord(c) for c in part), error.end
    raise error


codecs.register_error(KEEP, _keep)
