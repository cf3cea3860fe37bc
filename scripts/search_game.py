#!/usr/bin/env python3
"""Finds the controls of a real game by search and records it: the game is played in short
stretches, each stretch tried with a few random key choices from the seed on (headless, no
pixel work, so a try of a whole game costs a fraction of a second), keeping the choice that
suits the goal. Real games are what replays hold, and a random player seldom lives through
the stage, so this is how games that reach the boss are made for the pinned recordings.

usage: search_game.py NOVA SEED GOAL OUT.dat [OUT.keys [FROM.keys FRAME]]
With FROM.keys and FRAME the search goes on from that frame of an earlier search's game (its
keys before FRAME kept), for another ending of the same game.
GOAL: short (a random player, no search), stage-loss (lose the ship halfway through the stage), boss-loss (lose it in the boss
phase), timeout (live through the boss phase's countdown), win (destroy the boss, then try to
bring its item home)."""
import json
import os
import random
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

# Frames per stretch and tries per round (the settings NOVA_SEARCH_STRETCH, NOVA_SEARCH_TRIES).
STRETCH = int(os.environ.get("NOVA_SEARCH_STRETCH", "300"))
TRIES = int(os.environ.get("NOVA_SEARCH_TRIES", "4"))
# Stretches of the boss phase (NOVA_SEARCH_BOSS_STRETCH): shorter ones dodge its bullets better.
BOSS_STRETCH = int(os.environ.get("NOVA_SEARCH_BOSS_STRETCH", str(STRETCH)))
# How often the search may go back several stretches (NOVA_SEARCH_DEEP).
DEEP = int(os.environ.get("NOVA_SEARCH_DEEP", "15"))
# The life a hit in the boss phase must leave to be taken rather than searched around
# (NOVA_SEARCH_BOSS_SPARE).
BOSS_SPARE = int(os.environ.get("NOVA_SEARCH_BOSS_SPARE", "2"))
MOVES = ["", "left", "right", "up", "down", "left,up", "right,up", "left,down", "right,down"]


def run(nova, data, keys, frames, extra):
    # A folder of its own per try: one game per data folder.
    folder = tempfile.mkdtemp()
    for sub in ("graph", "SOUND"):
        os.symlink(os.path.join(data, sub), os.path.join(folder, sub))
    script = os.path.join(folder, "keys.txt")
    with open(script, "w") as f:
        for frame, k in keys:
            f.write("%d %s\n" % (frame, k if k else "-"))
    state = script + ".json"
    subprocess.run([nova, "--headless", "--no-pixels", "--play", "--seed", str(SEED), "--inputs", script,
                    "--frames", str(frames), "--state", "%d:%s" % (frames, state)] + extra,
                   cwd=folder, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(state) as f:
        s = json.load(f)
    subprocess.run(["rm", "-rf", folder], check=True)
    return s


def summary(s):
    boss = s.get("Boss") or {}
    return {"life": s["Player"]["life"], "boss_phase": s["boss_phase"], "frozen": s["world_frozen"],
            "boss_hp": boss.get("hit_points", 0), "rescue": s.get("RescueState", 1), "score": s["Score"],
            "clock": s["StageClock"], "mode": s["GameMode"], "loss": s["LossTimer"],
            "x": s["Player"]["x"], "y": s["Player"]["y"], "boss_x": boss.get("x", 160), "boss_y": boss.get("y", 0),
            "hand": s["Hand"]["timer"], "timer": s.get("BossTimer", 18000),
            "T": s.get("BossPhaseCounter", 0), "ending": s.get("EndingClock", 0),
            "item": next(([i["x"], i["y"]] for i in s.get("Item", []) if i.get("param") == 0), None)}


def ended(s):
    """The game is decided: from here on nothing is pressed, so the game-over prompt stays."""
    return s["life"] <= 0 or s["rescue"] in (0, 3) or s["frozen"]


def value(goal, before, after):
    """Higher is better."""
    if after["mode"] != 2 or after["clock"] < before["clock"]:
        return -10**9  # it left the game
    if goal == "short":
        return 0  # the first try: a random player
    in_boss = after["boss_phase"]
    lose_now = (goal == "stage-loss" and after["clock"] > 20000) or (goal == "boss-loss" and in_boss)
    if lose_now:
        return -after["life"]
    v = after["life"] * 1000000
    if goal == "win" and in_boss:
        v -= after["boss_hp"] * 10
        if after["rescue"] == 3:
            v += 100000
        if after["rescue"] == 0:
            v -= 500000  # the boss item lost: a failed rescue
    if goal == "timeout" and in_boss:
        v += after["boss_hp"] * 10
    return v + after["score"] / 1000.0


def toward(x, y, tx, ty):
    """The stick direction from (x, y) toward (tx, ty), with a dead zone."""
    parts = []
    if ty < y - 4:
        parts.append("up")
    elif ty > y + 4:
        parts.append("down")
    if tx < x - 3:
        parts.insert(0, "left")
    elif tx > x + 3:
        parts.insert(0, "right")
    return ",".join(parts)


def rescue_keys(start, now):
    """The boss is down: nothing hurts the ship any more. Stand below the boss item and throw the
    hand straight up at it; the hand brings it home by itself. Never press the hand while it
    carries: that would eat the item."""
    if now["hand"] > 0:
        return [(start, "")]
    if now["item"] is None:
        return [(start, toward(now["x"], now["y"], 160, 400)), (start + BOSS_STRETCH - 1, "")]
    ix, iy = now["item"]
    if abs(ix - now["x"]) <= 3 and iy < now["y"] - 40:
        return [(start, "x"), (start + 1, "")]
    n = max(1, min(BOSS_STRETCH - 1, int(abs(ix - now["x"]) / 0.8)))
    return [(start, toward(now["x"], now["y"], ix, now["y"])), (start + n, "")]


def stretch_keys(rng, start, goal, in_boss, over, now):
    if over:
        return [(start, "")]
    if goal == "win" and in_boss and now["boss_hp"] <= 0:
        return rescue_keys(start, now)
    keys = []
    at = start
    # Where the ship is expected to be as the stretch goes on (0.8 px a frame sideways, 1.2 up
    # or down), for steering toward the boss without reading the state again.
    x, y = now["x"], now["y"]
    throw = goal == "win" and in_boss and now["hand"] == 0
    while at < start + (BOSS_STRETCH if in_boss else STRETCH):
        # Keeping still is what a player does most while the boss fires.
        move = "" if in_boss and rng.random() < 0.4 else rng.choice(MOVES)
        step = rng.choice([20, 40, 60, 100])
        lunge = in_boss and 7700 <= now["T"] <= 8300
        if (goal == "win" or lunge) and in_boss and rng.random() < 0.7:
            # Below the boss, where the shots and the hand reach it.
            move = toward(x, y, now["boss_x"], min(440, now["boss_y"] + rng.choice([100, 140, 190])))
            step = rng.choice([5, 10, 20])
        if lunge and now["T"] >= 7850 and rng.random() < 0.9:
            # The boss dives at where the ship was at 7850, so it was put below it; now away to
            # the side with more room, and above 300, where its arm does not swipe.
            side = (16 if now["boss_x"] > 160 else 304) if abs(x - now["boss_x"]) < 8 else (16 if x < now["boss_x"] else 304)
            move = toward(x, y, side, 250)
            step = rng.choice([10, 20, 40])
        buttons = []
        if not (goal == "timeout" and in_boss) and rng.random() < 0.85:
            buttons.append("c")
        if rng.random() < 0.03:
            buttons.append("z")
        if throw:
            # A tap of the hand button throws the hand straight up on the next frame.
            keys.append((at, ",".join(k for k in ["x"] + buttons if k)))
            at += 1
            throw = False
        keys.append((at, ",".join(k for k in [move] + buttons if k)))
        x = min(304, max(16, x + 0.8 * step * (("right" in move) - ("left" in move))))
        y = min(464, max(16, y + 1.2 * step * (("down" in move) - ("up" in move))))
        at += step
    return keys


def save_keys(path, keys):
    with open(path, "w") as f:
        for frame, k in keys:
            f.write("%d %s\n" % (frame, k if k else "-"))


def main():
    global SEED
    nova, SEED, goal, out = os.path.abspath(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
    data = os.path.dirname(nova)
    # NOVA_SEARCH_SALT gives another search of the same goal.
    rng = random.Random("%d %s %s" % (SEED, goal, os.environ.get("NOVA_SEARCH_SALT", "")))
    folder = data
    if True:
        keys = [(2, "c")]
        at = 2
        if len(sys.argv) > 7:
            at = int(sys.argv[7])
            with open(sys.argv[6]) as f:
                keys = [(int(fr), "" if k == "-" else k) for fr, k in (line.split() for line in f) if int(fr) < at]
        now = summary(run(nova, folder, keys, at + 1, []))
        # A stretch in which every try loses life is tried again from the stretch before it.
        history = []
        backtracks = {}
        deep = [0]
        with ThreadPoolExecutor(TRIES) as pool:
            while not now["frozen"] and at < 90000:
                end = at + (BOSS_STRETCH if now["boss_phase"] else STRETCH)
                best_keys, best_now, best_value = None, None, None
                for _ in range(3):
                    tries = [keys + stretch_keys(rng, at, goal, now["boss_phase"], ended(now), now) for _ in range(TRIES)]
                    results = list(pool.map(lambda k: summary(run(nova, folder, k, end, [])), tries))
                    for k, r in zip(tries, results):
                        v = value(goal, now, r)
                        if best_value is None or v > best_value:
                            best_keys, best_now, best_value = k, r, v
                    if best_now["life"] >= now["life"] or value(goal, now, best_now) < 0 or ended(now):
                        break
                lost = (best_now["life"] < now["life"] and best_value >= 0 and goal != "short") or best_value <= -10**9
                # One hit in the stage is taken rather than searched around: the life it leaves
                # still carries the ship through the boss phase; there, a hit that leaves life
                # for one more is taken too.
                # Near the end of the countdown a hit that leaves life for one more is taken.
                spare = (BOSS_SPARE if best_now["timer"] > 2000 else 2) if best_now["boss_phase"] else 7
                if lost and best_value > -10**9 and best_now["life"] >= spare:
                    lost = False
                if lost and history and backtracks.get(at, 0) < 4:
                    backtracks[at] = backtracks.get(at, 0) + 1
                    keys, now, at = history.pop()
                    continue
                # Still no way through: go back further, a limited number of times.
                if lost and len(history) > 3 and deep[0] < DEEP:
                    deep[0] += 1
                    backtracks[at] = 0
                    for _ in range(3):
                        keys, now, at = history.pop()
                    continue
                if goal in ("timeout", "win") and best_now["life"] <= 0 and now["life"] > 0:
                    sys.exit("the ship was lost at frame %d: no game for the goal" % end)
                history.append((keys, now, at))
                keys, now, at = best_keys, best_now, end
                print("frame %d: %s" % (at, now), file=sys.stderr, flush=True)
                if len(sys.argv) > 5:
                    save_keys(sys.argv[5], keys)  # a search cut short can go on from here
        # Past the game over the prompt waits; the run ends there and saves its log.
        end = at + 400
        keys.append((at, "-"))
        run(nova, folder, keys, end, ["--save-replay", os.path.abspath(out)])
        if len(sys.argv) > 5:
            save_keys(sys.argv[5], keys)


if __name__ == "__main__":
    main()
