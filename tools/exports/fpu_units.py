#!/usr/bin/env python3
"""Find the exports whose code never executes an instruction that MXCSR governs.

    fpu_units.py --objdump OBJDUMP --prefix calvora_raw_ --exports calvora.exports
                 --header calvora.units.hpp [--list FILE] [--full-guard] ARCHIVE...
    fpu_units.py --objdump OBJDUMP --report OBJECT...   (every function: x87 or sse, and why)

Such an export can run under the x87-only entry check (fpu::GuardX87): the
caller's MXCSR decides nothing in it, and nothing in it raises a flag there.
The header gives each export's verdict as entry_units::Name (all false with
--full-guard, which keeps the full check everywhere); the list names the
x87-only exports either way.

A function needs MXCSR ("sse") when
  - it holds an instruction that MXCSR governs: SSE or AVX arithmetic, square
    root, minimum and maximum, comparisons (ucomisd and comisd raise invalid on a
    signalling NaN, and denormals-are-zero changes their inputs), conversions,
    rounding, fused multiply-add, or one that reads or writes MXCSR itself.  An
    instruction with an SSE register is governed unless it is one of the known
    pure moves, shuffles, bitwise or integer operations below: a mnemonic this
    file does not know counts as governed;
  - it calls or jumps through a register or memory, unless the jump is the one
    of a table of relative entries (load, add, jump) whose entries can all be
    read from the relocations of its object (their targets then count as
    calls; ELF only: a PE/COFF object's tables are not read);
  - it calls or jumps to a symbol no object of the archive defines (libm, libc,
    the C++ runtime: unknown code);
  - it calls or jumps to a function that needs MXCSR, or runs off its end (its
    last instruction no return or jump) into one.
A name defined by more than one object (static functions of the same name,
inline copies) stands for all of them: one copy that needs MXCSR marks them all.
Anything the disassembly does not let this file read marks the function "sse".
"""
import argparse
import collections
import re
import subprocess
import sys

# SSE-register instructions that neither depend on MXCSR nor raise a floating-point
# exception: moves, bitwise operations, shuffles and blends, the integer operations.
_PURE = re.compile(
    r"^v?(?:"
    r"mov(?:s[sd]|ap[sd]|up[sd]|dq[au]|dqa(?:32|64)|dqu(?:8|16|32|64)|q|d|hp[sd]|lp[sd]|hlps|lhps"
    r"|mskp[sd]|ntdqa?|ntp[sd]|ddup|shdup|sldup|dq2q|q2dq)"
    r"|lddqu|maskmovdqu|maskmovp[sd]"
    r"|(?:and|andn|or|xor)p[sd]"
    r"|unpck[lh]p[sd]|shufp[sd]|blendv?p[sd]|insertps|extractps"
    r"|broadcast(?:s[sd]|f128|i128)|insert[fi]128|extract[fi]128|perm2[fi]128|permilp[sd]|permq|permd"
    r"|p(?:add|sub)(?:b|w|d|q|sb|sw|usb|usw)|p(?:and|andn|or|xor)|pcmp(?:eq|gt)[bwdq]|pcmp[ei]stri|pcmp[ei]strm"
    r"|ps(?:ll|rl|ra)[wdq]|ps[lr]ldq|ps(?:ll|rl|ra)v[dq]|punpck[lh](?:bw|wd|dq|qdq)|pack(?:ss|us)(?:wb|dw)"
    r"|pmovmskb|pinsr[bwdq]|pextr[bwdq]|p(?:min|max)[su][bwdq]|pmul(?:lw|hw|huw|ld|dq|udq|hrsw)"
    r"|palignr|pblend(?:w|vb|d)|ptest|pmov[sz]x(?:bw|bd|bq|wd|wq|dq)|pshuf(?:b|d|lw|hw)|psadbw|pavg[bw]"
    r"|pabs[bwdq]|psign[bwd]|pmadd(?:wd|ubsw)|ph(?:add|sub)(?:w|d|sw)|phminposuw|pclmul\w*|pbroadcast[bwdq]"
    r"|perm2i128|pmaskmov[dq]|pgather\w*|aes\w+|sha\w+"
    r")$")

# Instructions that read or write MXCSR itself (or save and load the whole SSE state).
_STATE = re.compile(r"^v?(?:ldmxcsr|stmxcsr)$|^(?:fxsave|fxrstor|xsave|xrstor)\w*$")

# The governed classes, by mnemonic, for the report.
_CLASSES = [
    ("compare", re.compile(r"^v?(?:u?comis[sd]|cmp\w*p[sd]|cmp\w*s[sd])$")),
    ("convert", re.compile(r"^v?cvt\w+$")),
    ("round", re.compile(r"^v?round[ps][sd]$")),
    ("sqrt", re.compile(r"^v?(?:sqrt|rsqrt|rcp)[ps][sd]$")),
    ("minmax", re.compile(r"^v?(?:min|max)[ps][sd]$")),
    ("fma", re.compile(r"^vf(?:n?m(?:add|sub)|maddsub|msubadd)\w+$")),
    ("arithmetic", re.compile(r"^v?(?:add|sub|mul|div|hadd|hsub|addsub|dp)[ps][sd]$")),
    ("state", _STATE),
]

_SSE_REG = re.compile(r"%[xyz]mm\d")
_PREFIXES = {"notrack", "bnd", "rep", "repz", "repe", "repnz", "repne", "lock", "data16", "data32", "addr32",
             "cs", "ds", "es", "fs", "gs", "ss", "{vex}", "{vex3}", "{evex}", "xacquire", "xrelease"}
_REX = re.compile(r"^rex(?:\.[wrxb]+)?$", re.I)
_PADDING = re.compile(r"^(?:nop\w*|xchg|int3|data16)$")           # alignment between functions
_LAST = re.compile(r"^(?:ret[lqwn]?|jmp[lqw]?|ud2|hlt)$")           # nothing runs after these
_BRANCH = re.compile(r"^(?:call|jmp|j[a-z]{1,3}|loop\w*)[lqw]?$")

_MEMBER = re.compile(r"^(?:In archive .*:|(\S.*?):\s+file format (\S+))$")
_SECTION = re.compile(r"^Disassembly of section (\S+):$")
_LABEL = re.compile(r"^([0-9a-f]+) <(.+)>:$")
_RELOC = re.compile(r"^\s*([0-9a-f]+): (\S+)\t(.*)$")
_SYMREF = re.compile(r"^(.*?)(?:([+-])0x([0-9a-f]+))?$")
_RELOC_HEAD = re.compile(r"^RELOCATION RECORDS FOR \[(\S+)\]:$")
_RELOC_LINE = re.compile(r"^([0-9a-f]+) (\S+)\s+(.*)$")


def governed_class(mnemonic, operands):
    """The governed class of one instruction, or None when MXCSR plays no part in it."""
    if _STATE.match(mnemonic):
        return "state"
    if mnemonic.startswith("(bad)") or mnemonic == ".byte":   # bytes objdump cannot read
        return "unknown"
    if mnemonic.startswith("pf") and "%mm" in operands:   # the 3DNow! arithmetic
        return "unknown"
    if "mm" not in operands or not _SSE_REG.search(operands):
        return None
    if _PURE.match(mnemonic):
        return None
    for name, pattern in _CLASSES:
        if pattern.match(mnemonic):
            return name
    return "unknown"


def split_ref(text):
    """'name+0x10' -> ('name', 16); 'name-0x4' -> ('name', -4)."""
    m = _SYMREF.match(text.strip())
    off = int(m.group(3), 16) if m.group(3) else 0
    return m.group(1), (-off if m.group(2) == "-" else off)


class Function:
    def __init__(self, obj, section, name, start):
        self.obj, self.section, self.name, self.start = obj, section, name, start
        self.end = start
        self.insns = []          # (address, mnemonic, operands, next address, [(offset, type, ref)])
        self.reasons = []        # why it needs MXCSR, its own code only
        self.calls = []          # ("sym", obj, name) or ("at", obj, section, offset)

    def key(self):
        return (self.obj, self.section, self.start)


class Archive:
    """The functions of one or more objects or archives, from objdump."""

    def __init__(self, objdump, files):
        self.functions = []
        self.by_name = collections.defaultdict(list)
        self.by_section = collections.defaultdict(list)   # (obj, section) -> functions by start
        self.data_relocs = collections.defaultdict(dict)  # (obj, section) -> {offset: (type, ref)}
        for f in files:
            self._read_disassembly(self._run(objdump, ["-d", "-r", "--no-show-raw-insn", f]), f)
            self._read_relocations(self._run(objdump, ["-r", "-w", f]), f)
        for fn in self.functions:
            self.by_name[fn.name].append(fn)
            self.by_section[(fn.obj, fn.section)].append(fn)
        for fl in self.by_section.values():
            fl.sort(key=lambda fn: fn.start)
        # every address an instruction loads from a data section: where a table may begin
        self.tables = set()
        for fn in self.functions:
            for insn in fn.insns:
                for reloc in insn[4]:
                    t = self._target(fn, insn, reloc)
                    if t[0] == "at" and not t[1].startswith(".text"):
                        self.tables.add((fn.obj, t[1], t[2]))
        for fn in self.functions:
            self._read_function(fn)

    @staticmethod
    def _run(objdump, args):
        return subprocess.run([objdump] + args, check=True, capture_output=True, text=True).stdout

    # objdump's lines, told apart by their first characters (the archives are large:
    # string tests before any pattern)
    def _read_disassembly(self, text, path):
        obj, section, fn = path, None, None
        for line in text.splitlines():
            if line.startswith(" "):            # "  addr:\tinstruction"
                if fn is None or ":\t" not in line:
                    continue
                head, body = line.split(":\t", 1)
                addr = int(head, 16)
                words = body.split("#")[0].split()
                while words and (words[0].lower() in _PREFIXES or _REX.match(words[0])):
                    words.pop(0)
                if fn.insns:
                    fn.insns[-1][3] = addr
                fn.insns.append([addr, words[0] if words else "", " ".join(words[1:]), None, []])
                fn.end = addr + 1
            elif line.startswith("\t"):          # "\t\t\taddr: TYPE\tsymbol", the last instruction's
                m = _RELOC.match(line)
                if m and fn is not None and fn.insns:
                    fn.insns[-1][4].append((int(m.group(1), 16), m.group(2), m.group(3)))
            elif line.endswith(">:"):
                m = _LABEL.match(line)
                if m and section:
                    fn = Function(obj, section, m.group(2), int(m.group(1), 16))
                    self.functions.append(fn)
            elif line.startswith("Disassembly of section "):
                section, fn = _SECTION.match(line).group(1), None
            elif line.startswith("In archive ") or " file format " in line:
                m = _MEMBER.match(line)
                if m:
                    obj = f"{path}({m.group(1)})" if m.group(1) else path
                    section = fn = None

    def _read_relocations(self, text, path):
        # only the data sections: a jump table is never in code, debugging or unwinding data
        obj, section, keep = path, None, False
        for line in text.splitlines():
            if line.startswith("RELOCATION RECORDS FOR ["):
                section = _RELOC_HEAD.match(line).group(1)
                keep = not section.startswith((".text", ".debug", ".eh_frame", ".pdata", ".xdata"))
            elif line.startswith("In archive ") or " file format " in line:
                m = _MEMBER.match(line)
                if m:
                    obj = f"{path}({m.group(1)})" if m.group(1) else path
                    section, keep = None, False
            elif keep:
                m = _RELOC_LINE.match(line)
                if m and m.group(2) != "TYPE":
                    self.data_relocs[(obj, section)][int(m.group(1), 16)] = (m.group(2), m.group(3).strip())

    def function_at(self, obj, section, offset):
        best = None
        for fn in self.by_section.get((obj, section), []):
            if fn.start <= offset:
                best = fn
            else:
                break
        return best

    def _target(self, fn, insn, reloc):
        """Where a branch or an address load points: ("sym", name) or ("at", section, offset)."""
        addr, _, _, nxt, _ = insn
        off, kind, ref = reloc
        name, addend = split_ref(ref)
        if name.startswith(".") and not kind.startswith("R_"):
            # A PE/COFF relocation keeps its addend in the instruction, and objdump
            # shows the branch as going to the end of the instruction plus it: for a
            # plain 32-bit relative one at the end of the instruction, that is the
            # offset in the section.  Any other is not read here.
            m = re.match(r"^([0-9a-f]+)\b", insn[2])
            if kind == "IMAGE_REL_AMD64_REL32" and addend == 0 and m and nxt == off + 4:
                return ("at", name, int(m.group(1), 16) - nxt)
            return ("unknown", ref)
        if name.startswith("."):
            # a section and an offset in it: the field is relative to the end of the instruction
            return ("at", name, addend + ((nxt or addr) - off))
        return ("sym", name)

    def _jump_table_targets(self, fn):
        """The targets of the jump tables fn loads, or None where one cannot be read."""
        targets = []
        for insn in fn.insns:
            if insn[1] not in ("lea", "leaq"):
                continue
            for reloc in insn[4]:
                t = self._target(fn, insn, reloc)
                if t[0] != "at" or t[1].startswith(".text"):
                    continue
                relocs = self.data_relocs.get((fn.obj, t[1]), {})
                base, i = t[2], 0
                while True:
                    entry = relocs.get(base + 4 * i)
                    if entry is None or (i and (fn.obj, t[1], base + 4 * i) in self.tables):
                        break   # the end of the table: no entry, or where the next one begins
                    name, addend = split_ref(entry[1])
                    if not name.startswith(".text") or not entry[0].startswith("R_"):
                        break
                    # a relative entry holds target - table, an absolute one the target
                    where = addend - 4 * i if "PC" in entry[0] or "REL32" in entry[0] else addend
                    targets.append(("at", fn.obj, name, where))
                    i += 1
        return targets or None

    @staticmethod
    def _through_table(fn, jump):
        """True for the jump of a table of relative entries, as the compiler writes it:
        movslq (%base,%index,4),%reg; add %base,%reg; jmp *%reg (a few instructions
        apart at most).  A jump through any other register, a function pointer say,
        is not one."""
        m = re.match(r"^\*(%\w+)$", jump[2])
        if not m:
            return False
        reg = m.group(1)
        i = fn.insns.index(jump)
        window = fn.insns[max(0, i - 4):i]
        for k, insn in enumerate(window):
            add = re.match(r"^(%\w+),(%\w+)$", insn[2])
            if insn[1] in ("add", "addq") and add and add.group(2) == reg:
                base = add.group(1)
                return any(re.match(rf"^\({re.escape(base)},%\w+,4\),{re.escape(reg)}$", prior[2])
                           and prior[1].startswith("movs") for prior in window[:k])
        return False

    def _read_function(self, fn):
        indirect = False
        for insn in fn.insns:
            addr, mnemonic, operands, nxt, relocs = insn
            cls = governed_class(mnemonic, operands)
            if cls:
                fn.reasons.append(f"{cls}: {mnemonic} {operands}".strip())
            if not _BRANCH.match(mnemonic):
                continue
            if operands.startswith("*"):
                if mnemonic.startswith("jmp") and self._through_table(fn, insn):
                    indirect = True
                else:
                    fn.reasons.append(f"indirect: {mnemonic} {operands}")
                continue
            if relocs:
                for reloc in relocs:
                    t = self._target(fn, insn, reloc)
                    if t[0] == "unknown":
                        fn.reasons.append(f"unread branch: {mnemonic} {t[1]}")
                    elif t[0] == "sym":
                        fn.calls.append(("sym", fn.obj, t[1]))
                    else:
                        fn.calls.append(("at", fn.obj, t[1], t[2]))
                continue
            m = re.match(r"^([0-9a-f]+)\b", operands)
            if not m:
                fn.reasons.append(f"unread branch: {mnemonic} {operands}")
                continue
            dest = int(m.group(1), 16)
            if not fn.start <= dest < fn.end:
                fn.calls.append(("at", fn.obj, fn.section, dest))
        # code that runs off its end goes on into whatever follows in the section
        last = next((insn for insn in reversed(fn.insns) if not _PADDING.match(insn[1])), None)
        if last is None or not _LAST.match(last[1]):
            fn.calls.append(("at", fn.obj, fn.section, fn.end))
        if indirect:
            targets = self._jump_table_targets(fn)
            if targets is None:
                fn.reasons.append("indirect: a jump through a register with no table to read")
            else:
                fn.calls.extend(targets)

    def resolve(self, call):
        """The functions a call may reach; [] for code outside the archive."""
        if call[0] == "at":
            fn = self.function_at(call[1], call[2], call[3])
            return [fn] if fn else []
        name = call[2]
        here = [fn for fn in self.by_name.get(name, []) if fn.obj == call[1]]
        return here + [fn for fn in self.by_name.get(name, []) if fn.obj != call[1]]

    def classify(self):
        """fn.key() -> the chain of reasons that makes it need MXCSR; absent when x87-only."""
        why = {}
        callers = collections.defaultdict(list)
        queue = collections.deque()
        for fn in self.functions:
            if fn.reasons:
                why[fn.key()] = [f"{fn.name}: {fn.reasons[0]}"]
            for call in fn.calls:
                reached = self.resolve(call)
                if not reached and fn.key() not in why:
                    what = call[2] if call[0] == "sym" else f"{call[2]}+{call[3]:#x}"
                    why[fn.key()] = [f"{fn.name}: calls {what}, defined outside"]
                for callee in reached:
                    callers[callee.key()].append(fn)
        queue.extend(fn for fn in self.functions if fn.key() in why)
        while queue:
            fn = queue.popleft()
            for caller in callers[fn.key()]:
                if caller.key() not in why:
                    why[caller.key()] = [f"{caller.name}: calls {fn.name}"] + why[fn.key()]
                    queue.append(caller)
        # a name stands for every copy of it
        for name, copies in self.by_name.items():
            chain = next((why[c.key()] for c in copies if c.key() in why), None)
            if chain:
                for c in copies:
                    why.setdefault(c.key(), chain)
        return why


def write_header(path, names, x87):
    lines = ["// Generated by tools/exports/fpu_units.py from the library's objects: for each export,",
             "// whether its code runs on the x87 unit alone (no instruction that MXCSR governs).",
             "#pragma once", "", "namespace entry_units {"]
    lines += [f"inline constexpr bool {n} = {'true' if n in x87 else 'false'};" for n in names]
    lines += ["}  // namespace entry_units", ""]
    text = "\n".join(lines)
    try:
        with open(path) as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--objdump", default="objdump")
    ap.add_argument("--prefix", default="")
    ap.add_argument("--exports", help="the export names, one a line")
    ap.add_argument("--header", help="the C++ header to write")
    ap.add_argument("--list", help="a file for the x87-only exports, one a line")
    ap.add_argument("--full-guard", action="store_true", help="the header gives every export the full check")
    ap.add_argument("--report", action="store_true", help="print every function and why it needs MXCSR")
    ap.add_argument("files", nargs="+")
    args = ap.parse_args()

    archive = Archive(args.objdump, args.files)
    why = archive.classify()
    if args.report:
        for fn in sorted(archive.functions, key=lambda f: f.name):
            chain = why.get(fn.key())
            print(f"{fn.name}\t{'sse' if chain else 'x87'}\t{' <- '.join(chain) if chain else ''}")
    if args.exports:
        with open(args.exports) as f:
            names = [n.strip() for n in f if n.strip()]
        x87 = set()
        for n in names:
            copies = archive.by_name.get(args.prefix + n, [])
            if copies and all(c.key() not in why for c in copies):
                x87.add(n)
        if args.header:
            write_header(args.header, names, set() if args.full_guard else x87)
        if args.list:
            with open(args.list, "w") as f:
                f.write("".join(f"{n}\n" for n in names if n in x87))
        print(f"{len(x87)} of {len(names)} exports run on the x87 unit alone", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
