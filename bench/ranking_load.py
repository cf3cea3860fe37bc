#!/usr/bin/env python3
"""Load on the ranking service, in one run: verified whole-game posts a second with 1, 8 and 32
clients, GET / latency during that load and during 200 slow clients, and the rows against the
200 answers after a SIGKILL in the middle of a burst.

usage: python3 bench/ranking_load.py [BUILD_DIR] [--seconds N] [--workers N] [--threads N] [--verifier FILE]

Each client posts from a loopback address of its own (127.0.x.y), as players behind different
addresses would. The replays are real games, each played to its game over from a seed of its own
(the service stores a replay once, and takes only what the game writes); every load phase runs
against a fresh database so that the same games can be posted again.

--games N sets how many games are recorded beforehand (default 3000, recorded in parallel
without pixel work); a phase that posts more than that gets refusals once they are used up.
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


GAMES = int(option("--games", "3000"))


def record_game(seed):
    """One game of the given seed: fire held until 3900, then the prompt answered with the hand
    down key (tapped every 300 frames until the game is over and saved)."""
    folder = os.path.join(work, "game%d" % seed)
    os.mkdir(folder)
    for sub in ("graph", "SOUND"):
        os.symlink(os.path.join(DATA, sub), os.path.join(folder, sub))
    keys = ["2 c", "3900 -"] + ["%d s\n%d -" % (f, f + 1) for f in range(4200, 30000, 300)]
    with open(os.path.join(folder, "keys.txt"), "w") as f:
        f.write("\n".join(keys) + "\n")
    subprocess.run([os.path.join(DATA, "nova"), "--headless", "--no-pixels", "--play", "--seed",
                    str(seed), "--inputs", os.path.join(folder, "keys.txt"), "--frames", "30000"], cwd=folder,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return folder


def make_games():
    import concurrent.futures
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        folders = list(pool.map(record_game, range(24680, 24680 + GAMES)))
    games = []
    for folder in folders:
        try:
            replay = open(os.path.join(folder, "rd2.dat"), "rb").read()
            score, salt, check = open(os.path.join(folder, "gamedata.dat")).read().split(",")[:3]
        except OSError:
            continue
        games.append((replay, int(score), int(salt), int(check)))
    return games


GAMES_MADE = make_games() if not PROBE else []
counter = [0]
counter_lock = threading.Lock()


def variant():
    """The next recorded game, round the pool (each phase's database is fresh)."""
    with counter_lock:
        n = counter[0]
        counter[0] += 1
    return GAMES_MADE[n % len(GAMES_MADE)], n


def hex_field(data):
    # The launcher's hex lines: 50 bytes a line, the last filled with zero bytes, CRLF ends.
    padded = data + b"\0" * (-len(data) % 50)
    return "\r\n".join(padded[i:i + 50].hex().upper() for i in range(0, len(padded), 50)) + "\r\n"


def body(name, game=None):
    replay, score, salt, check = game if game is not None else (None, 0, 0, 0)
    fields = [("name", name), ("mail", "bench@example.org"), ("comment", "bench"),
              ("score", " %d, %d, %d" % (score, salt, check)), ("device", "key")]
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
            game, n = variant()
            t = time.perf_counter()
            status, reply = request(port, "POST", SUBMIT, body("b%d" % n, game), source)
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
    print("%d recorded games (scores %d..%d); service %s" % (
        len(GAMES_MADE), min(g[1] for g in GAMES_MADE), max(g[1] for g in GAMES_MADE), SERVICE))
    p, port, workers = start_service(os.path.join(work, "load0.db"))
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
    p.send_signal(signal.SIGTERM)
    p.wait()
    for phase, (clients, slow) in enumerate(((1, 0), (8, 0), (32, 0), (32, 200))):
        p, port, workers = start_service(os.path.join(work, "load%d.db" % (phase + 1)))
        counter[0] = 0
        r = load_phase(port, clients, slow)
        p.send_signal(signal.SIGTERM)
        p.wait()
        print("%-8d %-6d %-10.2f %-10.2f %-9.2f %-10.1f %-10.1f %d" % (
            clients, slow, r["posts_s"], r["posts_s"] / workers, r["median_s"], r["get_p50"], r["get_p99"],
            r["refused"]))

    # SIGKILL in the middle of a burst: every 200 answer has its row, and no row is there twice.
    db = os.path.join(work, "kill.db")
    counter[0] = 0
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
