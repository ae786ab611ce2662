#!/usr/bin/env python3
"""Times menu [1] of premiers from the arrival of N's line to the answer.

    line_to_answer.py N PAUSE COMMAND...

Starts COMMAND (premiers and its options) in the current directory, chooses
[1], waits for the prompt "N ? :", pauses PAUSE seconds (a person typing),
then writes N
and measures until the line " est un nombre premier." or " =  " of the
answer has arrived. Prints the seconds; the program is then told 0 and 0.
"""
import os
import subprocess
import sys
import time

number, pause, command = sys.argv[1], float(sys.argv[2]), sys.argv[3:]
program = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL)


def read_until(marker):
    seen = b""
    while marker not in seen:
        chunk = os.read(program.stdout.fileno(), 65536)
        if not chunk:
            sys.exit("line_to_answer: the program ended before " + marker.decode())
        seen += chunk
    return seen


program.stdin.write(b"1\n")
program.stdin.flush()
read_until(b"N ? : ")
time.sleep(pause)
start = time.monotonic()
program.stdin.write(number.encode() + b"\n")
program.stdin.flush()
read_until(b"Nouvelle valeur de N")
elapsed = time.monotonic() - start
program.stdin.write(b"0\n0\n")
program.stdin.close()
program.wait()
print(f"{elapsed:.6f}")
