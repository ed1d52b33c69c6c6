#!/usr/bin/env python3
"""The controller's end of a serial line for the Windows checks: a pseudo-terminal that Wine
takes for a COM port.
  pty-line.py NAME_FILE sink OUT_FILE       keeps what comes until 2 s of silence (30 s at most)
  pty-line.py NAME_FILE source IN_FILE GO   sends IN_FILE 1 s after the file GO appears
The terminal's name is written to NAME_FILE once it is open."""
import os
import pty
import select
import sys
import time
import tty

master, slave = pty.openpty()
tty.setraw(slave)
with open(sys.argv[1] + ".new", "w") as name:
    name.write(os.ttyname(slave))
os.rename(sys.argv[1] + ".new", sys.argv[1])
deadline = time.time() + 30
if sys.argv[2] == "sink":
    data, last = b"", None
    while time.time() < deadline and (last is None or time.time() - last < 2):
        if select.select([master], [], [], 0.2)[0]:
            data += os.read(master, 4096)
            last = time.time()
    with open(sys.argv[3], "wb") as out:
        out.write(data)
else:
    while not os.path.exists(sys.argv[4]) and time.time() < deadline:
        time.sleep(0.1)
    time.sleep(1)
    with open(sys.argv[3], "rb") as source:
        os.write(master, source.read())
    # The line stays open until the receiver has read it all.
    while time.time() < deadline and not os.path.exists(sys.argv[4] + ".done"):
        if select.select([master], [], [], 0.2)[0]:
            os.read(master, 4096)
