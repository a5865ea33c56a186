#!/usr/bin/env python3
"""A small table-driven DNS responder for the network bench.

Written from RFC 1035 with the standard library only, so it shares nothing
with the codec under test. It answers on UDP and TCP (several queries per
TCP connection) on every address it is given, logs each query, and prints
"ready PORT" on standard output once every socket is bound.

    dnsd.py [--port N] [--log FILE] TABLE ADDRESS...

--port 0 picks a spare port (the same number for UDP and TCP). TABLE holds
one row per name and type; blank lines and lines starting with # are skipped:

    NAME TYPE [strays N] [truncate] BEHAVIOUR [ADDRESS...]

TYPE is A, AAAA or * (any). The first matching row answers; a name no row
matches is answered REFUSED. BEHAVIOUR is one of:

    addr ADDRESS...     NOERROR with one record per address (A for IPv4,
                        AAAA for IPv6, whatever was asked)
    nodata              NOERROR and no records
    nxdomain [ADDR...]  NXDOMAIN, with records when addresses are given
    servfail            SERVFAIL
    rcode N             response code N
    silent              no reply at all (a TCP connection stays open)
    other               a reply to another question (same id, another name)
    aaaa4               NOERROR with one AAAA record of only four bytes

strays N first sends N replies carrying another identifier (UDP only).
truncate sets the TC flag on UDP and keeps only the first record there;
over TCP the whole answer is sent.

Each query is logged as one line: "PROTO SERVER NAME TYPE".
"""

import argparse
import ipaddress
import socket
import struct
import sys
import threading

TYPES = {"A": 1, "AAAA": 28}
TYPE_NAMES = {v: k for k, v in TYPES.items()}
BEHAVIOURS = {"addr", "nodata", "nxdomain", "servfail", "rcode", "silent", "other", "aaaa4"}


class Row:
    def __init__(self, fields, line):
        if len(fields) < 3:
            raise ValueError(f"line {line}: a row needs a name, a type and a behaviour")
        self.name = fields[0].rstrip(".").lower()
        self.qtype = fields[1].upper()
        if self.qtype != "*" and self.qtype not in TYPES:
            raise ValueError(f"line {line}: unknown type {fields[1]}")
        rest = fields[2:]
        self.strays = 0
        self.truncate = False
        while rest and rest[0] in ("strays", "truncate"):
            if rest[0] == "strays":
                self.strays = int(rest[1])
                rest = rest[2:]
            else:
                self.truncate = True
                rest = rest[1:]
        if not rest or rest[0] not in BEHAVIOURS:
            raise ValueError(f"line {line}: unknown behaviour {' '.join(rest)}")
        self.behaviour = rest[0]
        self.args = rest[1:]
        if self.behaviour == "rcode":
            self.rcode = int(self.args[0])
        if self.behaviour in ("addr", "nxdomain"):
            self.addresses = [ipaddress.ip_address(a) for a in self.args]

    def matches(self, name, qtype):
        return self.name == name and (self.qtype == "*" or TYPES[self.qtype] == qtype)


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, text in enumerate(f, 1):
            fields = text.split()
            if fields and not fields[0].startswith("#"):
                rows.append(Row(fields, number))
    return rows


def parse_question(packet):
    """(id, flags, labels, qtype, end) of the first question, or None."""
    if len(packet) < 12:
        return None
    ident, flags, qdcount = struct.unpack("!HHH", packet[:6])
    if qdcount < 1:
        return None
    labels, pos = [], 12
    while True:
        if pos >= len(packet):
            return None
        size = packet[pos]
        pos += 1
        if size == 0:
            break
        if size > 63 or pos + size > len(packet):
            return None
        labels.append(packet[pos:pos + size])
        pos += size
    if pos + 4 > len(packet):
        return None
    qtype, _ = struct.unpack("!HH", packet[pos:pos + 4])
    return ident, flags, labels, qtype, pos + 4


def encode_name(labels):
    return b"".join(bytes([len(l)]) + l for l in labels) + b"\0"


def record(data, rtype):
    # The owner is a pointer to the question's name at offset 12.
    return struct.pack("!HHHIH", 0xC00C, rtype, 1, 60, len(data)) + data


def address_record(address):
    return record(address.packed, 1 if address.version == 4 else 28)


def reply(ident, flags, labels, qtype, rcode, answers, truncated=False):
    out_flags = 0x8000 | (flags & 0x0100) | 0x0080 | rcode
    if truncated:
        out_flags |= 0x0200
    header = struct.pack("!HHHHHH", ident, out_flags, 1, len(answers), 0, 0)
    question = encode_name(labels) + struct.pack("!HH", qtype, 1)
    return header + question + b"".join(answers)


def answer(rows, packet, over_tcp):
    """The packets to send back for one query, and a log line."""
    question = parse_question(packet)
    if question is None:
        return [], "malformed"
    ident, flags, labels, qtype, _ = question
    name = b".".join(labels).decode("ascii", "replace").lower()
    row = next((r for r in rows if r.matches(name, qtype)), None)
    line = f"{name} {TYPE_NAMES.get(qtype, 'TYPE%d' % qtype)}"
    if row is None:
        return [reply(ident, flags, labels, qtype, 5, [])], line
    out = []
    if not over_tcp:
        for n in range(row.strays):
            out.append(reply((ident + 1 + n) & 0xFFFF, flags, labels, qtype, 0, []))
    b = row.behaviour
    if b == "silent":
        return out, line
    if b == "addr":
        answers = [address_record(a) for a in row.addresses]
        truncated = row.truncate and not over_tcp
        if truncated:
            answers = answers[:1]
        out.append(reply(ident, flags, labels, qtype, 0, answers, truncated))
    elif b == "nodata":
        out.append(reply(ident, flags, labels, qtype, 0, [], row.truncate and not over_tcp))
    elif b == "nxdomain":
        out.append(reply(ident, flags, labels, qtype, 3, [address_record(a) for a in row.addresses]))
    elif b == "servfail":
        out.append(reply(ident, flags, labels, qtype, 2, []))
    elif b == "rcode":
        out.append(reply(ident, flags, labels, qtype, row.rcode & 0xF, []))
    elif b == "other":
        out.append(reply(ident, flags, [b"other"] + labels, qtype, 0, []))
    elif b == "aaaa4":
        out.append(reply(ident, flags, labels, qtype, 0, [record(bytes([127, 0, 0, 1]), 28)]))
    return out, line


class Log:
    def __init__(self, path):
        self.file = open(path, "a", encoding="utf-8", buffering=1) if path else None
        self.lock = threading.Lock()

    def write(self, text):
        if self.file:
            with self.lock:
                self.file.write(text + "\n")


def serve_udp(sock, rows, log, server):
    while True:
        packet, peer = sock.recvfrom(65535)
        out, line = answer(rows, packet, False)
        log.write(f"udp {server} {line}")
        for p in out:
            sock.sendto(p, peer)


def read_exactly(conn, size):
    data = b""
    while len(data) < size:
        chunk = conn.recv(size - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def serve_tcp_connection(conn, rows, log, server):
    with conn:
        while True:
            head = read_exactly(conn, 2)
            if head is None:
                return
            packet = read_exactly(conn, struct.unpack("!H", head)[0])
            if packet is None:
                return
            out, line = answer(rows, packet, True)
            log.write(f"tcp {server} {line}")
            for p in out:
                conn.sendall(struct.pack("!H", len(p)) + p)


def serve_tcp(sock, rows, log, server):
    while True:
        conn, _ = sock.accept()
        threading.Thread(target=serve_tcp_connection, args=(conn, rows, log, server), daemon=True).start()


def bind_pair(address, port):
    family = socket.AF_INET6 if ipaddress.ip_address(address).version == 6 else socket.AF_INET
    udp = socket.socket(family, socket.SOCK_DGRAM)
    tcp = socket.socket(family, socket.SOCK_STREAM)
    for s in (udp, tcp):
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        if family == socket.AF_INET6:
            s.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
    udp.bind((address, port))
    port = udp.getsockname()[1]
    tcp.bind((address, port))
    tcp.listen(16)
    return udp, tcp, port


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=53)
    parser.add_argument("--log")
    parser.add_argument("table")
    parser.add_argument("addresses", nargs="+")
    args = parser.parse_args()
    rows = read_table(args.table)
    log = Log(args.log)
    port = args.port
    threads = []
    for address in args.addresses:
        udp, tcp, port = bind_pair(address, port)
        server = address
        threads.append(threading.Thread(target=serve_udp, args=(udp, rows, log, server), daemon=True))
        threads.append(threading.Thread(target=serve_tcp, args=(tcp, rows, log, server), daemon=True))
    for t in threads:
        t.start()
    print(f"ready {port}", flush=True)
    threading.Event().wait()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
