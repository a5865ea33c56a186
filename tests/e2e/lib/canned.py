#!/usr/bin/env python3
"""Canned servers for the TCP and TLS cases of the network bench.

    canned.py HOST PORT MODE

Prints "ready PORT" once it listens (port 0 picks a spare one). MODE:

    http        answers whatever arrives with a plain HTTP 400 and closes
    silent      accepts and never says a word
    tls10hello  answers a client hello with a TLS 1.0 ServerHello and waits
    fullqueue   listens with a backlog of 0 and fills it with a connection
                of its own, never accepting: later SYNs go unanswered
"""

import socket
import sys
import threading

# A ServerHello for TLS 1.0 with TLS_RSA_WITH_AES_128_CBC_SHA and no
# extensions, in one record.
TLS10_HELLO = (bytes.fromhex("160301002a020000260301") + b"r" * 32 + bytes.fromhex("00002f00"))


def serve(conn, mode):
    with conn:
        if mode in ("http", "tls10hello"):
            conn.recv(4096)
            conn.sendall(b"HTTP/1.0 400 Bad Request\r\n\r\n" if mode == "http" else TLS10_HELLO)
            if mode == "http":
                return
        while conn.recv(4096):
            pass


def main(host, port, mode):
    family = socket.AF_INET6 if ":" in host else socket.AF_INET
    sock = socket.socket(family, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind((host, int(port)))
    if mode == "fullqueue":
        sock.listen(0)
        filler = socket.create_connection(sock.getsockname()[:2])
        print(f"ready {sock.getsockname()[1]}", flush=True)
        threading.Event().wait()
        filler.close()
        return
    sock.listen(64)
    print(f"ready {sock.getsockname()[1]}", flush=True)
    while True:
        conn, _ = sock.accept()
        threading.Thread(target=serve, args=(conn, mode), daemon=True).start()


if __name__ == "__main__":
    main(*sys.argv[1:])
