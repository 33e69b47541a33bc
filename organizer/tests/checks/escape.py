# The escaped form every dump of the table checks uses: printable ASCII as it
# stands, every other character (and "|", "\", "<") as <code>.
def esc(text):
    return "".join(c if 32 <= ord(c) < 127 and c not in "|\\<" else "<%d>" % ord(c) for c in text)
