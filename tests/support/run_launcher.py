"""The Python runs' way to start the launcher: the command line that starts it through
run_launcher.sh, in the run's own folders that the calling shell script set up (isolate_run)."""
import os

RUN_LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run_launcher.sh")


def launcher_command(program: str, *arguments: str) -> list:
    """The command that starts PROGRAM with ARGUMENTS through run_launcher.sh, which becomes the
    program: the process that Popen reports is the launcher's own."""
    return [RUN_LAUNCHER, program, *arguments]
