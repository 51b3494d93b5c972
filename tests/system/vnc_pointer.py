#!/usr/bin/python3
"""Drags with the pointer of a wayvnc server, as a person would with a mouse.

vnc_pointer.py SOCKET FROM_X FROM_Y TO_X TO_Y
Connects to wayvnc's UNIX socket, presses the left button at FROM, moves to TO in small steps,
rests there a moment with small movements and lets go. Coordinates are the output's.
"""
import socket
import struct
import sys
import time


def receive(connection, size):
    data = b""
    while len(data) < size:
        chunk = connection.recv(size - len(data))
        if not chunk:
            sys.exit("the VNC server closed the connection")
        data += chunk
    return data


def connect(path):
    connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    connection.settimeout(30)
    connection.connect(path)
    receive(connection, 12)
    connection.sendall(b"RFB 003.008\n")
    types = receive(connection, receive(connection, 1)[0])
    if 1 not in types:
        sys.exit("the VNC server wants a password")
    connection.sendall(b"\x01")
    if struct.unpack(">I", receive(connection, 4))[0] != 0:
        sys.exit("the VNC server refused the connection")
    connection.sendall(b"\x01")
    header = receive(connection, 24)
    receive(connection, struct.unpack(">I", header[20:24])[0])
    return connection


def pointer(connection, x, y, buttons):
    connection.sendall(struct.pack(">BBHH", 5, buttons, max(0, int(x)), max(0, int(y))))


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    path = sys.argv[1]
    from_x, from_y, to_x, to_y = (int(v) for v in sys.argv[2:6])
    connection = connect(path)
    pointer(connection, from_x, from_y, 0)
    time.sleep(0.3)
    pointer(connection, from_x, from_y, 1)
    time.sleep(0.3)
    steps = 40
    for step in range(1, steps + 1):
        pointer(connection, from_x + (to_x - from_x) * step / steps, from_y + (to_y - from_y) * step / steps, 1)
        time.sleep(0.05)
    for wiggle in range(10):
        pointer(connection, to_x + (wiggle % 2) * 2, to_y, 1)
        time.sleep(0.1)
    pointer(connection, to_x, to_y, 0)
    time.sleep(0.3)
    connection.close()


if __name__ == "__main__":
    main()
