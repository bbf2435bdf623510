#!/usr/bin/env python3
"""Builds the embedded factory bank from the readable preset table.

Writes the framework's binary tree encoding: a root "QF_VARNEL2_1_0_0_DEFAULT_PRESET_MEMORY" whose children are
one preset node each ("QF_VARNEL2_0_9_0_BUILD" with PARENT_PATH, PRESET_NAME and one SNAPSHOT of 40 PARAMs).
Usage: make_bank.py TABLE.csv OUTPUT
"""
import csv
import struct
import sys

BANK_TYPE = "QF_VARNEL2_1_0_0_DEFAULT_PRESET_MEMORY"
PRESET_TYPE = "QF_VARNEL2_0_9_0_BUILD"


def compressed_int(value):
    magnitude = abs(value)
    body = b""
    while magnitude > 0:
        body += bytes([magnitude & 0xFF])
        magnitude >>= 8
    return bytes([len(body) | (0x80 if value < 0 else 0)]) + body


def string(text):
    return text.encode("utf-8") + b"\0"


def var(value):
    if isinstance(value, bool):
        return compressed_int(1) + bytes([2 if value else 3])
    if isinstance(value, int):
        return compressed_int(5) + bytes([1]) + struct.pack("<i", value)
    if isinstance(value, float):
        return compressed_int(9) + bytes([4]) + struct.pack("<d", value)
    data = value.encode("utf-8") + b"\0"
    return compressed_int(len(data) + 1) + bytes([5]) + data


def node(type_name, properties, children):
    out = string(type_name) + compressed_int(len(properties))
    for name, value in properties:
        out += string(name) + var(value)
    out += compressed_int(len(children))
    for child in children:
        out += child
    return out


def single(value):
    """A plain value as the plug-in stores it: single precision widened to double."""
    return struct.unpack("<f", struct.pack("<f", float(value)))[0]


def main(table_path, output_path):
    with open(table_path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    header, presets = rows[0], rows[1:]
    param_names = ["SBNAPSHOT"] + header[2:]
    if len(param_names) != 40:
        sys.exit("the preset table needs 39 parameter columns")

    nodes = []
    for row in presets:
        group, name, values = row[0], row[1], [0.0] + [float(v) for v in row[2:]]
        for part in (group, name):
            if not part or "/" in part or "\\" in part or part in (".", ".."):
                sys.exit(f"preset names and groups must be single path components: {part!r}")
        params = [node("PARAM", [("NAME", param_names[i]), ("PARAM_ID", i), ("VALUE", single(values[i]))], [])
                  for i in range(40)]
        snapshot = node("SNAPSHOT", [("SNAP_NO", 0)], params)
        nodes.append(node(PRESET_TYPE, [("PARENT_PATH", group), ("PRESET_NAME", name)], [snapshot]))

    with open(output_path, "wb") as f:
        f.write(node(BANK_TYPE, [], nodes))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
