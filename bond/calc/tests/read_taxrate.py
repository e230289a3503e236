#!/usr/bin/env python3
"""Reads a B1TaxRateConfig.dat and prints it as JSON.

Written from the file's tag table alone: a list start (0x01), properties
(a short name and one value) up to a list end (0x00). Values: 0x02/0x03/0x04
integers of 8/16/32 bits, 0x05 an 80-bit extended real, 0x06 a short
string, 0x07 an identifier, 0x0C a long string, 0x0E a collection of items
(0x01 properties 0x00 each, then 0x00), 0x12 a wide string (UTF-16LE, the
count in characters), 0x14 a UTF-8 string. All numbers little-endian.
"""
import json
import math
import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def byte(self):
        if self.pos >= len(self.data):
            raise ValueError("short file")
        b = self.data[self.pos]
        self.pos += 1
        return b

    def take(self, n):
        if self.pos + n > len(self.data):
            raise ValueError("short file")
        s = self.data[self.pos:self.pos + n]
        self.pos += n
        return s

    def short(self):
        return self.take(self.byte()).decode("ascii")

    def extended(self):
        raw = self.take(10)
        mant = int.from_bytes(raw[:8], "little")
        se = int.from_bytes(raw[8:], "little")
        sign = -1.0 if se & 0x8000 else 1.0
        exp = se & 0x7FFF
        if exp == 0 and mant == 0:
            return 0.0
        return sign * math.ldexp(mant, exp - 16383 - 63)

    def value(self):
        t = self.byte()
        if t == 0x02:
            return struct.unpack("<b", self.take(1))[0]
        if t == 0x03:
            return struct.unpack("<h", self.take(2))[0]
        if t == 0x04:
            return struct.unpack("<i", self.take(4))[0]
        if t == 0x05:
            return self.extended()
        if t in (0x06, 0x07):
            return self.take(self.byte()).decode("utf-8")
        if t in (0x0C, 0x14):
            n = struct.unpack("<I", self.take(4))[0]
            return self.take(n).decode("utf-8")
        if t == 0x12:
            n = struct.unpack("<I", self.take(4))[0]
            return self.take(2 * n).decode("utf-16-le")
        if t == 0x0E:
            items = []
            while True:
                k = self.byte()
                if k == 0x00:
                    return items
                if k != 0x01:
                    raise ValueError("item expected")
                items.append(self.properties())
        raise ValueError("unknown value type %d" % t)

    def properties(self):
        props = {}
        while True:
            if self.data[self.pos] == 0x00:
                self.pos += 1
                return props
            name = self.short()
            props[name] = self.value()


def main():
    data = open(sys.argv[1], "rb").read()
    r = Reader(data)
    if r.byte() != 0x01:
        raise ValueError("list start expected")
    props = r.properties()
    if r.pos != len(data):
        raise ValueError("bytes after the end")
    # Further arguments pick one value: a property, an item index, a property...
    value = props
    for step in sys.argv[2:]:
        value = value[int(step)] if isinstance(value, list) else value[step]
    json.dump(value, sys.stdout, ensure_ascii=False, sort_keys=True)


if __name__ == "__main__":
    main()
