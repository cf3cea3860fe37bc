#!/usr/bin/env python3
"""Load on the ranking service, in one run: verified whole-game posts a second with 1, 8 and 32
clients, GET / latency during that load and during 200 slow clients, and the rows against the
200 answers after a SIGKILL in the middle of a burst.

usage: python3 bench/ranking_load.py [BUILD_DIR] [--seconds N] [--workers N] [--threads N] [--verifier FILE]

Each client posts from a loopback address of its own (127.0.x.y), as players behind different
addresses would. The replay is one scripted game played to its game over; every post sends a
copy that differs in a slot the game never wrote (so that each is a new replay to the service,
and plays the same game).
"""
import os
import signal
import socket
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
args = sys.argv[1:]
PROBE = args[:1] == ["--probe"]
build = os.path.abspath(args[0] if args and not args[0].startswith("--") else os.path.join(ROOT, "build"))
def option(name, default):
    return args[args.index(name) + 1] if name in args else default
SECONDS = float(option("--seconds", "15"))
WORKERS = option("--workers", "0")
THREADS = option("--threads", "4")
DATA = os.path.join(build, "dist", "data")
VERIFIER = option("--verifier", "")
SERVICE = os.path.join(build, "ranking", "nova-ranking")
SUBMIT = "/~lumbra/nova-sa/add.cgi"

work = tempfile.mkdtemp(prefix="nova-ranking-bench-") if "--probe" not in args else ""


def make_game():
    folder = os.path.join(work, "game")
    os.mkdir(folder)
    for sub in ("graph", "SOUND"):
        os.symlink(os.path.join(DATA, sub), os.path.join(folder, sub))
    with open(os.path.join(folder, "keys.txt"), "w") as f:
        f.write("2 c\n3900 -\n4300 s\n4301 -\n")
    subprocess.run([os.path.join(DATA, "nova"), "--headless", "--play", "--seed", "24680", "--inputs", "keys.txt",
                    "--frames", "4400"], cwd=folder, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    replay = open(os.path.join(folder, "rd2.dat"), "rb").read()
    score, salt, check = open(os.path.join(folder, "gamedata.dat")).read().split(",")[:3]
    return replay, int(score), int(salt), int(check)


REPLAY, SCORE, SALT, CHECK = make_game() if not PROBE else (b"", 0, 0, 0)
# The unwritten slots ("-1", two zero bytes) at the end: their control bytes vary per post.
TAIL_SLOTS = [i for i in range(len(REPLAY) - 4, 0, -4) if REPLAY[i:i + 4] == b"-1\0\0"][:3000]
counter = [0]
counter_lock = threading.Lock()


def variant():
    with counter_lock:
        n = counter[0]
        counter[0] += 1
    data = bytearray(REPLAY)
    # Each slot: the time "-1", then a direction code and button bits the game records.
    codes = [(d, b) for d in (0, 1, 2, 10, 11, 12, 20, 21, 22) for b in range(16)]
    for k, slot in enumerate(TAIL_SLOTS[:4]):
        data[slot + 2], data[slot + 3] = codes[(n // len(codes) ** k) % len(codes)]
    return bytes(data), n


def hex_field(data):
    # The launcher's hex lines: 50 bytes a line, the last filled with zero bytes, CRLF ends.
    padded = data + b"\0" * (-len(data) % 50)
    return "\r\n".join(padded[i:i + 50].hex().upper() for i in range(0, len(padded), 50)) + "\r\n"


def body(name, replay=None):
    fields = [("name", name), ("mail", "bench@example.org"), ("comment", "bench"),
              ("score", " %d, %d, %d" % (SCORE, SALT, CHECK)), ("device", "key")]
    if replay is not None:
        fields.append(("replay", hex_field(replay)))
    return urllib.parse.urlencode(fields).encode()


def request(port, method, path, payload=b"", source="127.0.0.1", timeout=120):
    s = socket.socket()
    s.settimeout(timeout)
    try:
        s.bind((source, 0))
        s.connect(("127.0.0.1", port))
        head = "%s %s HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" % (method, path)
        if method == "POST":
            head += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\n" % len(payload)
        s.sendall(head.encode() + b"\r\n" + payload)
        reply = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            reply += chunk
        return int(reply[9:12]) if reply.startswith(b"HTTP/1.") else 0, reply
    except OSError:
        return 0, b""
    finally:
        s.close()


def start_service(db, extra=()):
    cmd = [SERVICE, "--port", "0", "--db", db, "--min-score", "0", "--posts-per-minute", "0", "--queue", "512",
           "--queue-per-client", "64", "--connections-per-address", "0", "--workers", WORKERS, "--threads", THREADS,
           "--scratch", work] + (["--verifier", VERIFIER] if VERIFIER else []) + list(extra)
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=open(os.path.join(work, "service.log"), "ab"))
    line = p.stdout.readline().decode()
    port = int(line.split("127.0.0.1:")[1].split("/")[0])
    workers = int(line.rsplit(", ", 1)[1].split()[0])
    return p, port, workers


def percentile(values, q):
    if not values:
        return float("nan")
    v = sorted(values)
    return v[min(len(v) - 1, int(round(q * (len(v) - 1))))]


def probe_process(port, seconds):
    """GET / from a process of its own (the submitters' threads do not delay it), every 50 ms."""
    return subprocess.Popen([sys.executable, os.path.abspath(__file__), "--probe", str(port), str(seconds)],
                            stdout=subprocess.PIPE)


def probe_main(port, seconds):
    end = time.time() + seconds
    while time.time() < end:
        t = time.perf_counter()
        status, _ = request(port, "GET", "/", source="127.0.200.1", timeout=30)
        print((time.perf_counter() - t) * 1000 if status == 200 else 30000, flush=True)
        time.sleep(0.05)


def submitters(port, clients, seconds, results, stop=None):
    def client(i):
        source = "127.0.%d.%d" % (10 + i // 200, 1 + i % 200)
        end = time.time() + seconds
        while time.time() < end and not (stop and stop.is_set()):
            replay, n = variant()
            t = time.perf_counter()
            status, reply = request(port, "POST", SUBMIT, body("b%d" % n, replay), source)
            results.append((status, b"\xe6\xa4\x9c\xe8\xa8\xbc\xe6\xb8\x88\xe3\x81\xbf" in reply,
                            time.perf_counter() - t, "b%d" % n))
    threads = [threading.Thread(target=client, args=(i,)) for i in range(clients)]
    for t in threads:
        t.start()
    return threads


def slow_clients(port, count, stop):
    # One byte every 4 s, each from an address of its own; cut by the service, they come back.
    def one(i):
        source = "127.0.%d.%d" % (100 + i // 200, 1 + i % 200)
        while not stop.is_set():
            s = socket.socket()
            try:
                s.bind((source, 0))
                s.connect(("127.0.0.1", port))
                for byte in b"GET / HTTP/1.1\r\nHost: x\r\n":
                    if stop.wait(4):
                        break
                    s.send(bytes([byte]))
            except OSError:
                pass
            finally:
                s.close()
    threads = [threading.Thread(target=one, args=(i,)) for i in range(count)]
    for t in threads:
        t.start()
    return threads


def load_phase(port, clients, slow=0):
    results, stop = [], threading.Event()
    slow_threads = slow_clients(port, slow, stop) if slow else []
    if slow:
        time.sleep(2)
    probe = probe_process(port, SECONDS)
    began = time.time()
    for t in submitters(port, clients, SECONDS, results):
        t.join()
    elapsed = time.time() - began
    latencies = [float(x) for x in probe.communicate()[0].split()]
    stop.set()
    for t in slow_threads:
        t.join()
    verified = [r for r in results if r[0] == 200 and r[1]]
    refused = [r for r in results if r[0] != 200]
    return {
        "clients": clients, "slow": slow, "posts_s": len(verified) / elapsed,
        "median_s": statistics.median([r[2] for r in verified]) if verified else float("nan"),
        "refused": len(refused), "get_p50": percentile(latencies, 0.5), "get_p99": percentile(latencies, 0.99),
        "gets": len(latencies)}


def main():
    print("replay: %d bytes, score %d; service %s" % (len(REPLAY), SCORE, SERVICE))
    p, port, workers = start_service(os.path.join(work, "load.db"))
    t = time.perf_counter()
    status, _ = request(port, "POST", SUBMIT, body("one", variant()[0]))
    print("one verification alone: %.2f s (status %d); %d workers" % (time.perf_counter() - t, status, workers))
    idle = []
    for _ in range(50):
        t = time.perf_counter()
        request(port, "GET", "/")
        idle.append((time.perf_counter() - t) * 1000)
    print("GET / idle: p50 %.1f ms, p99 %.1f ms" % (percentile(idle, .5), percentile(idle, .99)))
    print("%-8s %-6s %-10s %-10s %-9s %-10s %-10s %s" % ("clients", "slow", "posts/s", "per core", "median s",
                                                       "GET p50", "GET p99", "refused"))
    for clients, slow in ((1, 0), (8, 0), (32, 0), (32, 200)):
        r = load_phase(port, clients, slow)
        print("%-8d %-6d %-10.2f %-10.2f %-9.2f %-10.1f %-10.1f %d" % (
            clients, slow, r["posts_s"], r["posts_s"] / workers, r["median_s"], r["get_p50"], r["get_p99"],
            r["refused"]))
    p.send_signal(signal.SIGTERM)
    p.wait()

    # SIGKILL in the middle of a burst: every 200 answer has its row, and no row is there twice.
    db = os.path.join(work, "kill.db")
    p, port, _ = start_service(db)
    results, stop = [], threading.Event()
    threads = submitters(port, 32, 60, results, stop)
    time.sleep(max(3.0, SECONDS / 3))
    p.kill()
    p.wait()
    stop.set()
    for t in threads:
        t.join()
    answered = {r[3] for r in results if r[0] == 200}
    con = sqlite3.connect(db)
    names = [row[0] for row in con.execute("SELECT name FROM entries")]
    digests = [row[0] for row in con.execute("SELECT replay_sha256 FROM entries")]
    integrity = con.execute("PRAGMA integrity_check").fetchone()[0]
    con.close()
    lost = len(answered - set(names))
    doubled = (len(names) - len(set(names))) + (len(digests) - len(set(digests)))
    print("SIGKILL mid-burst: %d answered 200, %d rows, %d lost, %d doubled, integrity %s" % (
        len(answered), len(names), lost, doubled, integrity))
    left = [n for n in os.listdir(work) if n.startswith("nova-verify-")]
    p, port, _ = start_service(db)
    after = [n for n in os.listdir(work) if n.startswith("nova-verify-")]
    print("scratch folders after the kill: %d; after the next start: %d" % (len(left), len(after)))
    p.send_signal(signal.SIGTERM)
    p.wait()


if PROBE:
    probe_main(int(args[1]), float(args[2]))
    sys.exit(0)
try:
    main()
finally:
    if not os.environ.get("KEEP"):
        subprocess.run(["rm", "-rf", work])
    else:
        print("kept", work)
