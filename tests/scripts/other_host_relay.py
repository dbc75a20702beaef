#!/usr/bin/env python3
"""A client of another host of the class, on loopback: listens on 127.0.0.2:LISTEN and
forwards each connection to 127.0.0.1:TARGET from a socket bound to 127.0.0.2, so that the
server sees the address 127.0.0.2 (which matches only its accounts for other hosts). Prints
the port it listens on, then runs until killed."""
import socket
import sys
import threading

target = int(sys.argv[1])


def pump(src, dst):
    try:
        while True:
            data = src.recv(65536)
            if not data:
                break
            dst.sendall(data)
    except OSError:
        pass
    finally:
        for s in (src, dst):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def serve(client):
    upstream = socket.socket()
    upstream.bind(("127.0.0.2", 0))
    upstream.connect(("127.0.0.1", target))
    threading.Thread(target=pump, args=(client, upstream), daemon=True).start()
    threading.Thread(target=pump, args=(upstream, client), daemon=True).start()


listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.2", 0))
listener.listen(64)
print(listener.getsockname()[1], flush=True)
while True:
    conn, _ = listener.accept()
    serve(conn)
