#!/usr/bin/env python3
"""A TCP listener for the network bench.

    listener.py HOST PORT [hold|close]

Prints "ready PORT" once it listens (port 0 picks a spare one), then accepts
every connection and holds it open until the peer leaves (hold), or closes
it at once (close).
"""

import socket
import sys
import threading


def hold(conn):
    with conn:
        while conn.recv(4096):
            pass


def main(host, port, mode="hold"):
    family = socket.AF_INET6 if ":" in host else socket.AF_INET
    sock = socket.socket(family, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind((host, int(port)))
    sock.listen(64)
    print(f"ready {sock.getsockname()[1]}", flush=True)
    while True:
        conn, _ = sock.accept()
        if mode == "close":
            conn.close()
        else:
            threading.Thread(target=hold, args=(conn,), daemon=True).start()


if __name__ == "__main__":
    main(*sys.argv[1:])
