#!/usr/bin/env python3
"""A PAC script server for the network bench.

    pacd.py HOST PORT FOLDER LOG

Prints "ready PORT" once it listens (port 0 picks a spare one). Serves
FOLDER/NAME at /NAME with a Content-Length, and appends every request head
it receives to LOG. Other paths:

    /chunked/NAME   the file in chunks of 1000 bytes
    /close/NAME     the file with neither length nor chunks, ended by the close
    /slow/NAME      the head and one byte of the file, then silence
    /redirect/NAME  302 with a Location naming /NAME
    /big            1,048,577 bytes of a comment
    anything else   404
"""

import os
import socket
import sys
import threading


def head(status, fields):
    lines = [f"HTTP/1.1 {status}"] + [f"{k}: {v}" for k, v in fields] + ["", ""]
    return "\r\n".join(lines).encode()


def answer(conn, path, folder):
    def file(name):
        full = os.path.join(folder, name)
        if "/" in name or not os.path.isfile(full):
            return None
        with open(full, "rb") as f:
            return f.read()

    kind, _, name = path.lstrip("/").partition("/")
    if kind == "big":
        body = b"//" + b"x" * (1048577 - 3) + b"\n"
        conn.sendall(head("200 OK", [("Content-Length", len(body))]) + body)
        return
    if kind == "redirect":
        conn.sendall(head("302 Found", [("Location", "/" + name), ("Content-Length", 0)]))
        return
    if kind in ("chunked", "close", "slow"):
        body = file(name)
    else:
        body, kind = file(kind), "plain"
    if body is None:
        conn.sendall(head("404 Not Found", [("Content-Length", 9)]) + b"not here\n")
    elif kind == "plain":
        conn.sendall(head("200 OK", [("Content-Length", len(body))]) + body)
    elif kind == "close":
        conn.sendall(head("200 OK", []) + body)
    elif kind == "slow":
        conn.sendall(head("200 OK", [("Content-Length", len(body))]) + body[:1])
        while conn.recv(4096):
            pass
    else:
        conn.sendall(head("200 OK", [("Transfer-Encoding", "chunked")]))
        for at in range(0, len(body), 1000):
            piece = body[at:at + 1000]
            conn.sendall(b"%x\r\n" % len(piece) + piece + b"\r\n")
        conn.sendall(b"0\r\n\r\n")


def serve(conn, folder, log, lock):
    with conn:
        data = b""
        while b"\r\n\r\n" not in data:
            got = conn.recv(4096)
            if not got:
                return
            data += got
        request = data.split(b"\r\n\r\n")[0].decode("latin-1")
        with lock, open(log, "a") as f:
            f.write(request + "\n\n")
        path = request.split("\r\n")[0].split(" ")[1]
        answer(conn, path, folder)


def main(host, port, folder, log):
    family = socket.AF_INET6 if ":" in host else socket.AF_INET
    sock = socket.socket(family, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind((host, int(port)))
    sock.listen(64)
    lock = threading.Lock()
    print(f"ready {sock.getsockname()[1]}", flush=True)
    while True:
        conn, _ = sock.accept()
        threading.Thread(target=serve, args=(conn, folder, log, lock), daemon=True).start()


if __name__ == "__main__":
    main(*sys.argv[1:])
