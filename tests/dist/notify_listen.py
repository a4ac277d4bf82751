#!/usr/bin/python3
"""The service manager's end of the notification socket, for the package test: binds a datagram
socket at the path given and writes each message it receives to standard output, one message
per line (its own lines joined by '|'), until killed."""
import socket
import sys

sock = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
sock.bind(sys.argv[1])
print("listening", flush=True)
while True:
    print(sock.recv(4096).decode().replace("\n", "|"), flush=True)
