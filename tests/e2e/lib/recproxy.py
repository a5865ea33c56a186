#!/usr/bin/env python3
"""A proxy that records what it is asked, for the network bench.

    recproxy.py HOST PORT REPLY RECORD

Prints "ready PORT" once it listens (port 0 picks a spare one). For each
connection it reads the request head, writes its bytes to the file RECORD,
answers with the bytes of the file REPLY (read afresh each time, so a test
can change it between runs) and hangs up.
"""

import socket
import sys


def main(host, port, reply, record):
    family = socket.AF_INET6 if ":" in host else socket.AF_INET
    sock = socket.socket(family, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind((host, int(port)))
    sock.listen(16)
    print(f"ready {sock.getsockname()[1]}", flush=True)
    while True:
        conn, _ = sock.accept()
        with conn:
            got = b""
            while b"\r\n\r\n" not in got:
                chunk = conn.recv(4096)
                if not chunk:
                    break
                got += chunk
            with open(record, "wb") as f:
                f.write(got)
            with open(reply, "rb") as f:
                try:
                    conn.sendall(f.read())
                except OSError:
                    pass


if __name__ == "__main__":
    main(*sys.argv[1:])
