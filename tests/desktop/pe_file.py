"""What the Windows tests read of a Windows executable (PE) file: its symbol table and sections,
its manifest and the texts of its version information, read from the file's bytes."""

import struct
from pathlib import Path

RT_MANIFEST = 24
RT_VERSION = 16


class PeFile:
    def __init__(self, path):
        self.data = data = Path(path).read_bytes()
        assert data[:2] == b"MZ", f"{path} is no Windows executable"
        header = struct.unpack_from("<I", data, 0x3C)[0]
        assert data[header:header + 4] == b"PE\0\0", f"{path} has no PE header"
        coff = header + 4
        (_, sections, self.time_stamp, self.symbol_table, self.symbols,
         optional_size, _) = struct.unpack_from("<HHIIIHH", data, coff)
        optional = coff + 20
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + (112 if magic == 0x20B else 96)
        self.resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        self.sections = []
        for i in range(sections):
            at = optional + optional_size + 40 * i
            name = data[at:at + 8].rstrip(b"\0").decode()
            size, rva, raw_size, raw = struct.unpack_from("<IIII", data, at + 8)
            self.sections.append((name, rva, max(size, raw_size), raw))

    def offset(self, rva):
        for _, start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} in no section")

    def _resource(self, kind):
        """The bytes of the first resource of kind (any name, any language)."""
        base = self.offset(self.resource_rva)
        at = base
        for level in range(3):
            named, ids = struct.unpack_from("<HH", self.data, at + 12)
            entries = [struct.unpack_from("<II", self.data, at + 16 + 8 * i) for i in range(named + ids)]
            if level == 0:
                entries = [e for e in entries if e[0] == kind]
                if not entries:
                    return None
            target = entries[0][1]
            at = base + (target & 0x7FFFFFFF)
        rva, size = struct.unpack_from("<II", self.data, at)
        start = self.offset(rva)
        return self.data[start:start + size]

    def manifest(self):
        """The application manifest's text, "" without one."""
        return (self._resource(RT_MANIFEST) or b"").decode("utf-8", errors="replace")

    def version_strings(self):
        """The StringFileInfo texts of the version information: {key: value}; {} without one."""
        block = self._resource(RT_VERSION)
        found = {}

        def walk(at, end, depth):
            while at < end:
                length, value_length, text = struct.unpack_from("<HHH", block, at)
                if length == 0:
                    return
                key_end = at + 6
                while block[key_end:key_end + 2] != b"\0\0":
                    key_end += 2
                key = block[at + 6:key_end].decode("utf-16-le")
                value = (key_end + 2 + 3) & ~3
                if depth == 3:  # a string of a StringTable
                    found[key] = block[value:value + 2 * value_length].decode("utf-16-le").rstrip("\0")
                else:
                    children = value + (value_length if not text else 2 * value_length)
                    children = (children + 3) & ~3
                    if depth == 0 or key == "StringFileInfo" or depth == 2:
                        walk(children, at + length, depth + 1)
                at = (at + length + 3) & ~3

        if block:
            walk(0, len(block), 0)
        return found
