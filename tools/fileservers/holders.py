#!/usr/bin/python3
"""Counts the programs that hold a seat at once, for seats. Runs in the server guest.

Each program (see stations) opens a connection to this port while it runs and says which station it is,
followed by "unmetered" where its start ran it so: such a program holds no seat, and is not counted among
the holders. Its end closes the connection. One process with one clock sees every holder on every machine, so
the count needs no agreement between the machines' clocks. Writes its figures to FILE every second:
    starts N / most M / now K / over LIMIT: TIME STATION... (each moment that more than LIMIT held)
"""
import os
import selectors
import socket
import sys
import time

port, limit, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
selector = selectors.DefaultSelector()
listener = socket.create_server(("0.0.0.0", port), backlog=128, reuse_port=True)
listener.setblocking(False)
selector.register(listener, selectors.EVENT_READ)
holders = {}  # connection -> the station's name, once it has said it
starts = most = 0
over = []
began = time.monotonic()


def save():
    with open(out + ".new", "w") as figures:
        figures.write(f"starts {starts}\nmost {most}\nnow {len(holders)}\n")
        for line in over[-50:]:
            figures.write(line + "\n")
    os.replace(out + ".new", out)


last = 0.0
while True:
    for key, _ in selector.select(timeout=1.0):
        if key.fileobj is listener:
            connection, _ = listener.accept()
            connection.setblocking(False)
            selector.register(connection, selectors.EVENT_READ)
            holders[connection] = "?"
            starts += 1
            continue
        connection = key.fileobj
        try:
            data = connection.recv(256)
        except OSError:
            data = b""
        if data:
            holders[connection] = data.decode(errors="replace").strip() or "?"
            # A program that runs unmetered holds no seat; it is counted once it has said which it is.
            seated = [name for name in holders.values() if name != "?" and not name.endswith(" unmetered")]
            most = max(most, len(seated))
            if len(seated) > limit:
                over.append(f"over {limit}: {time.monotonic() - began:.3f} s " + " ".join(seated))
        else:
            selector.unregister(connection)
            connection.close()
            del holders[connection]
    if time.monotonic() - last >= 1.0:
        save()
        last = time.monotonic()
