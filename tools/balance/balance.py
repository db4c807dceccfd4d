#!/usr/bin/python3
"""Balance report: the autoplay bot plays N levels for several seeds in parallel, and the summaries
become an HTML page with plots of the economy (coins earned and spent, wallet, upgrades), level
length, win and fail rates, boss outcomes and skin unlocks.

    tools/balance/balance.py [--levels 100] [--seeds 1,2,3,4] [--jobs 4] [--ads always]
                                     [--shoal build/release/shoal] [--out docs/balance]

Runs on Debian's python3 with python3-matplotlib (scripts/install-deps.sh installs it).
"""
import argparse
import concurrent.futures
import html
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

UPGRADES = ("power", "fish", "bonus")


def run_seed(shoal, seed, levels, ads, work):
    data = os.path.join(work, f"seed{seed}")
    summary = os.path.join(work, f"seed{seed}.json")
    cmd = [shoal, "--headless", "--autoplay", "--levels", str(levels), "--seed", str(seed), "--ads", ads,
           "--data-dir", data, "--summary", summary]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    start = time.monotonic()
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env, check=False)
    wall = time.monotonic() - start
    if done.returncode != 0:
        raise RuntimeError(f"seed {seed}: shoal exited with {done.returncode}: {done.stderr[-400:]}")
    with open(summary, encoding="utf-8") as f:
        return seed, json.load(f), wall


def per_level(runs, key):
    """For each level index, the values of every seed that got that far."""
    longest = max(len(r["levels"]) for r in runs.values())
    return [[key(r["levels"][i]) for r in runs.values() if i < len(r["levels"])] for i in range(longest)]


def mean_line(ax, values, label, **style):
    xs = [i + 1 for i, v in enumerate(values) if v]
    ax.plot(xs, [statistics.mean(v) for v in values if v], label=label, **style)


def save(fig, out, name):
    path = os.path.join(out, name)
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)
    return name


def plots(runs, out):
    images = []
    seeds = sorted(runs)

    fig, ax = plt.subplots(figsize=(9, 4))
    earned = per_level(runs, lambda l: l["coins_earned"])
    in_play = per_level(runs, lambda l: l["level_coins"])
    spent = per_level(runs, lambda l: l["spent_before"] + l["spent_during"])
    mean_line(ax, earned, "coins paid", color="tab:green")
    mean_line(ax, in_play, "coins counted in play", color="tab:olive", linestyle="--")
    mean_line(ax, spent, "coins spent before and during the level", color="tab:red")
    ax.set_xlabel("level")
    ax.set_ylabel("coins (mean over seeds)")
    ax.set_title("Coins earned and spent per level")
    ax.legend()
    images.append(("Coins earned and spent per level", save(fig, out, "coins.png")))

    fig, ax = plt.subplots(figsize=(9, 4))
    for seed in seeds:
        ax.plot([l["index"] for l in runs[seed]["levels"]], [l["wallet_after"] for l in runs[seed]["levels"]],
                label=f"seed {seed}", linewidth=1)
    ax.set_xlabel("level")
    ax.set_ylabel("coins")
    ax.set_title("Wallet after each level")
    ax.legend()
    images.append(("Wallet", save(fig, out, "wallet.png")))

    fig, ax = plt.subplots(figsize=(9, 4))
    for name, color in zip(UPGRADES, ("tab:red", "tab:blue", "tab:orange")):
        mean_line(ax, per_level(runs, lambda l, n=name: l["upgrades"][n]), name, color=color)
    ax.set_xlabel("level")
    ax.set_ylabel("upgrade level at the start (mean)")
    ax.set_title("Upgrade levels")
    ax.legend()
    images.append(("Upgrade levels", save(fig, out, "upgrades.png")))

    fig, ax = plt.subplots(figsize=(9, 4))
    seconds = per_level(runs, lambda l: l["seconds"])
    for seed in seeds:
        ax.scatter([l["index"] for l in runs[seed]["levels"]], [l["seconds"] for l in runs[seed]["levels"]], s=6,
                   alpha=0.5)
    mean_line(ax, seconds, "mean", color="black")
    ax.set_xlabel("level")
    ax.set_ylabel("seconds of play")
    ax.set_title("Level duration")
    ax.legend()
    images.append(("Level duration", save(fig, out, "duration.png")))

    fig, ax = plt.subplots(figsize=(9, 4))
    wins = per_level(runs, lambda l: 1.0 if l["result"] == "win" else 0.0)
    window = 10
    rate = [statistics.mean(sum(wins[max(0, i - window + 1):i + 1], [])) for i in range(len(wins))]
    ax.plot(range(1, len(rate) + 1), rate, label=f"win rate, last {window} levels", color="tab:green")
    ax.plot(range(1, len(rate) + 1), [1 - r for r in rate], label="fail rate", color="tab:red")
    ax.set_ylim(-0.05, 1.05)
    ax.set_xlabel("level")
    ax.set_title("Win and fail rate by level")
    ax.legend()
    images.append(("Win and fail rate", save(fig, out, "winrate.png")))

    fig, ax = plt.subplots(figsize=(9, 4))
    boss = {}
    for r in runs.values():
        for l in r["levels"]:
            if l["kind"] == "boss":
                won, lost = boss.get(l["day"], (0, 0))
                boss[l["day"]] = (won + (l["result"] == "win"), lost + (l["result"] != "win"))
    days = sorted(boss)
    if days:
        ax.bar([str(d) for d in days], [boss[d][0] for d in days], label="won", color="tab:green")
        ax.bar([str(d) for d in days], [boss[d][1] for d in days], bottom=[boss[d][0] for d in days], label="lost",
               color="tab:red")
        ax.legend()
    else:
        ax.text(0.5, 0.5, "no boss level was reached", ha="center", va="center", transform=ax.transAxes)
    ax.set_xlabel("day of the boss level")
    ax.set_ylabel("attempts (all seeds)")
    ax.set_title("Boss outcomes")
    images.append(("Boss outcomes", save(fig, out, "boss.png")))

    fig, ax = plt.subplots(figsize=(9, 4))
    unlocks = []
    for seed in seeds:
        skin = None
        for l in runs[seed]["levels"]:
            if skin is not None and l["skin"] != skin:
                unlocks.append((seed, l["index"], l["skin"]))
            skin = l["skin"]
        ax.plot([l["index"] for l in runs[seed]["levels"]], [l["new_unlock"] for l in runs[seed]["levels"]],
                label=f"seed {seed}", linewidth=1)
    for seed, index, _ in unlocks:
        ax.axvline(index, color="grey", linewidth=0.5)
    ax.set_xlabel("level")
    ax.set_ylabel("new-skin progress (100: unlocked)")
    ax.set_title(f"Skin unlocks ({len(unlocks)} skin changes, grey lines)")
    ax.legend()
    images.append(("Skin unlocks", save(fig, out, "skins.png")))
    return images, unlocks


def totals_table(runs, walls):
    rows = []
    for seed in sorted(runs):
        t = runs[seed]["totals"]
        levels = runs[seed]["levels"]
        final = levels[-1] if levels else {"wallet_after": 0, "upgrades": {u: 0 for u in UPGRADES}}
        rows.append([seed, t["levels"], t["wins"], t["fails"], t["boss_levels"], t["boss_wins"], t["gold_levels"],
                     t["coins_earned"], t["coins_spent"], final["wallet_after"],
                     "/".join(str(final["upgrades"][u]) for u in UPGRADES), f"{t['seconds'] / 60:.0f}",
                     f"{walls[seed]:.0f}"])
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--shoal", default="build/release/shoal")
    parser.add_argument("--levels", type=int, default=100)
    parser.add_argument("--seeds", default="1,2,3,4")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--ads", default="always")
    parser.add_argument("--out", default="docs/balance")
    parser.add_argument("--keep", help="keep the runs' data directories and summaries here")
    args = parser.parse_args()
    seeds = [int(s) for s in args.seeds.split(",") if s]
    os.makedirs(args.out, exist_ok=True)
    work = args.keep or tempfile.mkdtemp(prefix="shoal-balance-")
    os.makedirs(work, exist_ok=True)

    runs, walls = {}, {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(run_seed, args.shoal, s, args.levels, args.ads, work) for s in seeds]
        for future in concurrent.futures.as_completed(futures):
            seed, summary, wall = future.result()
            runs[seed], walls[seed] = summary, wall
            print(f"balance: seed {seed}: {summary['totals']['levels']} levels in {wall:.0f} s", file=sys.stderr)

    images, unlocks = plots(runs, args.out)
    with open(os.path.join(args.out, "summaries.json"), "w", encoding="utf-8") as f:
        json.dump({str(s): {"totals": runs[s]["totals"], "levels": [
            {k: l[k] for k in ("index", "day", "kind", "result", "seconds", "fish", "sharks", "level_coins",
                               "coins_earned", "wallet_after", "spent_before", "spent_during", "upgrades", "skin",
                               "new_unlock")}
            for l in runs[s]["levels"]]} for s in sorted(runs)}, f, indent=1)

    header = ["seed", "levels", "won", "failed", "boss", "boss won", "gold", "coins earned", "coins spent",
              "wallet", "upgrades p/f/b", "minutes played", "wall s"]
    table = "".join(f"<tr>{''.join(f'<td>{html.escape(str(c))}</td>' for c in row)}</tr>"
                    for row in totals_table(runs, walls))
    figures = "".join(f'<figure><img src="{src}" alt="{html.escape(title)}"><figcaption>{html.escape(title)}'
                      f"</figcaption></figure>" for title, src in images)
    page = f"""<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Shoal balance report</title>
<style>body{{font-family:sans-serif;max-width:960px;margin:2em auto}}table{{border-collapse:collapse}}
td,th{{border:1px solid #ccc;padding:2px 6px;text-align:right}}figure{{margin:1em 0}}</style></head><body>
<h1>Balance report</h1>
<p>The autoplay bot played {args.levels} levels for each of the seeds {", ".join(map(str, seeds))}
(ads: {html.escape(args.ads)}), through the same stick and buttons a player uses. {len(unlocks)} skin changes.
See README.md beside this page for what it shows.</p>
<table><tr>{''.join(f'<th>{h}</th>' for h in header)}</tr>{table}</table>
{figures}
</body></html>
"""
    with open(os.path.join(args.out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    print(f"balance: report in {os.path.join(args.out, 'index.html')}", file=sys.stderr)


if __name__ == "__main__":
    main()
