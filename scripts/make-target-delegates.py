#!/usr/bin/env python3
"""Generate the target operations from debugger/target/target-delegates.txt.

Writes three files into the output directory:

  target-delegates-base.inc      the virtual declarations of target_ops,
                                 included inside the class
  target-delegates-override.inc  the overriding declarations of the
                                 delegated operations, included inside
                                 dummy_target and debug_target
  target-delegates.cc            for every delegated operation the
                                 forwarding body of target_ops, the body
                                 of dummy_target and the logging body of
                                 debug_target
"""

import argparse
import os
import re
import sys

LINE_RE = re.compile(r"^(?P<ret>.+?)\b(?P<name>[a-z_][a-z0-9_]*)\s*"
                     r"\((?P<args>.*)\)\s*=\s*(?P<default>.+)$")

# How the logging target shows a value of each type; see
# debugger/target/target-debug.h.
FORMATTERS = {
    "int": "int",
    "long": "int",
    "bool": "bool",
    "ptid_t": "ptid_t",
    "enum kiv_signal": "kiv_signal",
    "target_waitstatus *": "target_waitstatus_p",
    "target_wait_flags": "target_wait_flags",
    "kiv_thread_options": "kiv_thread_options",
    "CORE_ADDR": "CORE_ADDR",
    "CORE_ADDR *": "CORE_ADDR_p",
    "bp_target_info *": "bp_target_info_p",
    "ULONGEST": "ULONGEST",
    "ULONGEST *": "ULONGEST_p",
    "LONGEST": "LONGEST",
    "LONGEST *": "LONGEST_p",
    "int *": "int_p",
    "size_t": "size_t",
    "const char *": "const_char_p",
    "std::string": "std_string",
    "kiv::unique_xmalloc_ptr<char>": "unique_xmalloc_ptr_char",
    "kivarch *": "kivarch_p",
    "kiv::array_view<const unsigned char>": "bytes",
    "kiv::array_view<const int>": "array_view_int",
    "std::vector<mem_region>": "vector",
    "std::vector<static_tracepoint_marker>": "vector",
    "x86_xsave_layout": "x86_xsave_layout",
    "enum target_waitkind": "target_waitkind",
    "const unsigned char **": "const_unsigned_char_pp",
    "uploaded_tp **": "uploaded_tp_pp",
    "kiv::byte_vector &": "byte_vector",
    "const kiv::byte_vector &": "byte_vector",
    "traceframe_info_up": "traceframe_info_up",
    "const target_section_table *": "host_address",
    "std::optional<std::string>": "optional_string",
    "find_memory_region_ftype": "host_address",
}

# Enumerations and flag sets are shown as their number.
NUMERIC = {
    "enum bptype", "enum remove_bp_reason", "enum target_hw_bp_type",
    "enum target_object", "enum trace_find_type", "enum btrace_read_type",
    "kiv_disassembly_flags", "record_print_flags",
    "enum target_xfer_status", "enum record_method",
    "enum exec_direction_kind", "thread_control_capabilities",
    "enum btrace_error", "enum info_proc_what",
}


class Arg:
    def __init__(self, text):
        fmt = None
        if "@" in text:
            text, fmt = text.split("@")
            text = text.strip()
            fmt = fmt.strip()
        m = re.match(r"^(.*?)([A-Za-z_][A-Za-z0-9_]*)$", text.strip())
        if not m:
            raise ValueError("bad argument: %r" % text)
        self.type = m.group(1).strip()
        self.name = m.group(2)
        self.fmt = fmt or formatter_for(self.type)

    def decl(self):
        sep = "" if self.type.endswith(("*", "&")) else " "
        return "%s%s%s" % (self.type, sep, self.name)


def formatter_for(typ):
    if typ in FORMATTERS:
        return FORMATTERS[typ]
    if typ in NUMERIC:
        return "numeric"
    if typ.endswith("*"):
        return "host_address"
    if typ.endswith("&"):
        return "ref_address"
    if typ == "void":
        return None
    raise ValueError("no debug formatter for type %r" % typ)


class Op:
    def __init__(self, line, lineno):
        m = LINE_RE.match(line)
        if not m:
            raise ValueError("line %d: cannot parse %r" % (lineno, line))
        self.ret = m.group("ret").strip()
        self.name = m.group("name")
        args = m.group("args").strip()
        self.args = [Arg(a) for a in split_args(args)] if args else []
        self.default = m.group("default").strip()
        self.ret_fmt = formatter_for(self.ret)

    @property
    def delegated(self):
        return self.default != "nodelegate"

    def params(self):
        return ", ".join(a.decl() for a in self.args)

    def call_args(self):
        return ", ".join(a.name for a in self.args)

    def ret_decl(self):
        sep = "" if self.ret.endswith("*") else " "
        return "%s%s" % (self.ret, sep)


def split_args(text):
    """Split at top-level commas (template arguments contain none here,
    but keep the rule general)."""
    out, depth, cur = [], 0, ""
    for ch in text:
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        if ch == "," and depth == 0:
            out.append(cur)
            cur = ""
        else:
            cur += ch
    out.append(cur)
    return [a.strip() for a in out]


def read_ops(path):
    ops = []
    with open(path) as f:
        for lineno, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            ops.append(Op(line, lineno))
    return ops


def dummy_body(op):
    d = op.default
    call = op.call_args()
    if d == "ignore":
        return ""
    if d == "noprocess":
        return "  noprocess ();\n"
    if d == "tcomplain":
        return "  tcomplain ();\n"
    if d.startswith("return "):
        return "  return %s;\n" % d[len("return "):]
    if d.startswith("func "):
        fn = d[len("func "):].strip()
        args = "this" + (", " + call if call else "")
        if op.ret == "void":
            return "  %s (%s);\n" % (fn, args)
        return "  return %s (%s);\n" % (fn, args)
    if d.startswith("internal "):
        return "  internal_error (%s);\n" % d[len("internal "):].strip()
    raise ValueError("unknown default %r for %s" % (d, op.name))


def debug_body(op):
    out = []
    out.append("  if (target_debug_level != 0)\n")
    out.append("    debug_prefixed_printf (\"target\", nullptr, "
               "\"-> %%s->%s (...)\",\n" % op.name)
    out.append("\t\t\t   this->beneath ()->shortname ());\n")
    call = "this->beneath ()->%s (%s)" % (op.name, op.call_args())
    if op.ret == "void":
        out.append("  %s;\n" % call)
    else:
        out.append("  %sresult = %s;\n" % (op.ret_decl(), call))
    out.append("  if (target_debug_level != 0)\n")
    out.append("    {\n")
    fmt = "<- %%s->%s (%s)" % (op.name, ", ".join("%s" for _ in op.args))
    vals = []
    for i, a in enumerate(op.args):
        out.append("      std::string a%d = target_debug_print_%s (%s);\n"
                   % (i, a.fmt, a.name))
        vals.append("a%d.c_str ()" % i)
    if op.ret != "void":
        out.append("      std::string r = target_debug_print_%s (result);\n"
                   % op.ret_fmt)
        fmt += " = %s"
        vals.append("r.c_str ()")
    out.append("      debug_prefixed_printf (\"target\", nullptr, \"%s\",\n"
               % fmt)
    out.append("\t\t\t     %s);\n"
               % ", ".join(["this->beneath ()->shortname ()"] + vals))
    out.append("    }\n")
    if op.ret != "void":
        out.append("  return result;\n")
    return "".join(out)


def write_if_changed(path, text):
    try:
        with open(path) as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w") as f:
        f.write(text)


HEADER = ("/* Generated by scripts/make-target-delegates.py from\n"
          "   debugger/target/target-delegates.txt; do not edit.  */\n\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--input", required=True)
    ap.add_argument("--output-dir", required=True)
    args = ap.parse_args()

    try:
        ops = read_ops(args.input)
    except ValueError as e:
        sys.exit("make-target-delegates.py: %s" % e)

    base = [HEADER]
    for op in ops:
        base.append("  virtual %s%s (%s);\n"
                    % (op.ret_decl(), op.name, op.params()))

    override = [HEADER]
    for op in ops:
        if op.delegated:
            override.append("  %s%s (%s) override;\n"
                            % (op.ret_decl(), op.name, op.params()))

    cc = [HEADER,
          "#include \"debugger/target/target.h\"\n",
          "#include \"debugger/target/target-debug.h\"\n\n"]
    for op in ops:
        if not op.delegated:
            continue
        sig = "(%s)" % op.params()
        ret = "return " if op.ret != "void" else ""
        cc.append("%s\ntarget_ops::%s %s\n{\n  %sthis->beneath ()->%s (%s);\n"
                  "}\n\n" % (op.ret, op.name, sig, ret, op.name,
                             op.call_args()))
        cc.append("%s\ndummy_target::%s %s\n{\n%s}\n\n"
                  % (op.ret, op.name, sig, dummy_body(op)))
        cc.append("%s\ndebug_target::%s %s\n{\n%s}\n\n"
                  % (op.ret, op.name, sig, debug_body(op)))

    os.makedirs(args.output_dir, exist_ok=True)
    write_if_changed(os.path.join(args.output_dir,
                                  "target-delegates-base.inc"),
                     "".join(base))
    write_if_changed(os.path.join(args.output_dir,
                                  "target-delegates-override.inc"),
                     "".join(override))
    write_if_changed(os.path.join(args.output_dir, "target-delegates.cc"),
                     "".join(cc))

    ndeleg = sum(1 for op in ops if op.delegated)
    if ndeleg != 169 or len(ops) != 188:
        sys.exit("make-target-delegates.py: expected 188 operations of which"
                 " 169 are delegated, found %d and %d" % (len(ops), ndeleg))


if __name__ == "__main__":
    main()
