#!/usr/bin/env python3
"""Turns Natural Earth's 1:50m land (TopoJSON, from the npm package world-atlas@2.0.2) into
data/land.json, the land polygons the globe reads.

    mkdir /tmp/land && cd /tmp/land && npm pack world-atlas@2.0.2 && tar xzf world-atlas-2.0.2.tgz
    python3 tools/land/make_land.py /tmp/land/package/land-50m.json data/land.json

Output: {"format": "shoal-land-1", "scale": [lat, lon], "translate": [lat, lon], "rings": [...]}.
Each ring is a flat list of integers: the first pair is the quantized (lat, lon) of its first
point, each following pair the step from the previous point. A point is
translate + scale * quantized, in degrees. The ring closes by itself (its last point joins its
first). Only outer rings are kept: the two holes in the source (inland seas the shark cannot
reach from the ocean) count as land.
"""
import json
import sys


def decode_arcs(topology):
    """Every arc as a list of absolute quantized (x, y) = (lon, lat) points."""
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x, y))
        arcs.append(points)
    return arcs


def stitch(ring_arcs, arcs):
    """One closed ring from its arc indices (~i is arc i reversed); shared end points once."""
    points = []
    for index in ring_arcs:
        arc = arcs[index] if index >= 0 else arcs[~index][::-1]
        points.extend(arc if not points else arc[1:])
    if len(points) > 1 and points[0] == points[-1]:
        points.pop()
    return points


def main(source, target):
    with open(source, encoding="utf-8") as f:
        topology = json.load(f)
    scale = topology["transform"]["scale"]
    translate = topology["transform"]["translate"]
    arcs = decode_arcs(topology)
    rings = []
    holes = []
    for geometry in topology["objects"]["land"]["geometries"]:
        polygons = geometry["arcs"] if geometry["type"] == "MultiPolygon" else [geometry["arcs"]]
        for polygon in polygons:
            rings.append(stitch(polygon[0], arcs))
            holes.extend(stitch(hole, arcs) for hole in polygon[1:])
    encoded = []
    for ring in rings:
        flat = []
        prev_lat = prev_lon = 0
        for lon, lat in ring:
            flat += [lat - prev_lat, lon - prev_lon]
            prev_lat, prev_lon = lat, lon
        encoded.append(flat)
    out = {
        "format": "shoal-land-1",
        "source": "Natural Earth 1:50m land (public domain), via world-atlas 2.0.2 (ISC)",
        "scale": [scale[1], scale[0]],
        "translate": [translate[1], translate[0]],
        "rings": encoded,
    }
    with open(target, "w", encoding="utf-8") as f:
        json.dump(out, f, separators=(",", ":"))
        f.write("\n")
    points = sum(len(r) for r in rings)
    print(f"{len(rings)} outer rings, {points} points; {len(holes)} holes dropped", file=sys.stderr)
    for hole in holes:
        lats = [translate[1] + scale[1] * p[1] for p in hole]
        lons = [translate[0] + scale[0] * p[0] for p in hole]
        print(f"  hole of {len(hole)} points, lat {min(lats):.1f}..{max(lats):.1f}, "
              f"lon {min(lons):.1f}..{max(lons):.1f}", file=sys.stderr)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make_land.py land-50m.json data/land.json")
    main(sys.argv[1], sys.argv[2])
