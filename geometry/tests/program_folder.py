"""The program folder of a geom-script run in a check's temporary folder."""
import os


def make_program_folder(folder, geom_script):
    """Makes folder/program holding a link to the library built beside
    geom_script; returns its path."""
    program = os.path.join(folder, "program")
    os.mkdir(program)
    bin_dir = os.path.dirname(os.path.abspath(geom_script))
    os.symlink(os.path.join(bin_dir, "libQbxlib32.so"), os.path.join(program, "libQbxlib32.so"))
    return program
