#!/usr/bin/env python3
"""Writes the architecture vector's generated code from its component list.

Input: debugger/kivarch/kivarch-components.txt (the format is described at
its top).  Output, into the build tree:

  kivarch-gen.h       function types, getters, setters and predicates
  kivarch-fields.inc  the component fields with their defaults, included
                      inside the definition of struct kivarch
  kivarch-gen.cc      the accessors, the verification pass and the dump

Every output is written only when its text changes, so that an unchanged
list rebuilds nothing.
"""

import argparse
import os
import re
import sys

KINDS = ("value", "method", "function")
DUMP_KINDS = ("dec", "hex", "floatformat", "string", "strings", "stringptr",
              "pointer")


class Component:
    def __init__(self, lineno, kind, name, ctype, params, default, rules):
        self.lineno = lineno
        self.kind = kind
        self.name = name
        self.type = ctype
        self.params = params
        self.pending = default.startswith("pending:")
        self.wanted_default = default[len("pending:"):] if self.pending \
            else default
        self.pred = False
        self.required = False
        self.nogetter = False
        self.checked = []
        self.becomes = None
        self.invalid = None
        self.pre = []
        self.post = []
        self.dump = None
        self.needs = []
        self.available = True
        for rule in [r.strip() for r in rules.split(";") if r.strip()]:
            key, _, val = rule.partition("=")
            key = key.strip()
            val = val.strip()
            if key == "pred":
                self.pred = True
            elif key == "required":
                self.required = True
            elif key == "nogetter":
                self.nogetter = True
            elif key == "checked":
                self.checked.append(val)
            elif key == "becomes":
                self.becomes = val
            elif key == "invalid":
                self.invalid = val
            elif key == "pre":
                self.pre.append(val)
            elif key == "post":
                self.post.append(val)
            elif key == "needs":
                self.needs.append(val)
            elif key == "dump":
                if val not in DUMP_KINDS:
                    fail(lineno, "unknown dump kind %r" % val)
                self.dump = val
            else:
                fail(lineno, "unknown rule %r" % key)
        if self.kind != "value" and self.dump is not None:
            fail(lineno, "only values have a dump kind")

    @property
    def is_function(self):
        return self.kind != "value"

    @property
    def default(self):
        """The C++ initialiser of the field."""
        if (self.pending or not self.available
                or self.wanted_default == "null"):
            return "nullptr" if self.is_function or "*" in self.type \
                else "0"
        return self.wanted_default

    @property
    def field_type(self):
        if self.is_function:
            return "kivarch_%s_ftype *" % self.name
        return self.type

    def param_list(self):
        """(type and name, name) of each parameter after the vector."""
        result = []
        if not self.params.strip():
            return result
        for p in split_params(self.params):
            m = re.match(r"^(.*?)([A-Za-z_][A-Za-z0-9_]*)$", p.strip())
            if not m:
                fail(self.lineno, "cannot read parameter %r" % p)
            result.append((p.strip(), m.group(2)))
        return result

    def ftype_params(self):
        ps = [p for p, _ in self.param_list()]
        if self.kind == "method":
            ps = ["struct kivarch *kivarch"] + ps
        return ", ".join(ps) if ps else ""

    def getter_params(self):
        ps = ["struct kivarch *kivarch"] + [p for p, _ in self.param_list()]
        return ", ".join(ps)

    def call_args(self):
        names = [n for _, n in self.param_list()]
        if self.kind == "method":
            names = ["kivarch"] + names
        return ", ".join(names)


def fail(lineno, message):
    sys.exit("kivarch-components.txt:%d: %s" % (lineno, message))


def split_params(text):
    """Split at commas outside template brackets and parentheses."""
    result, depth, cur = [], 0, ""
    for ch in text:
        if ch in "<(":
            depth += 1
        elif ch in ">)":
            depth -= 1
        if ch == "," and depth == 0:
            result.append(cur)
            cur = ""
        else:
            cur += ch
    if cur.strip():
        result.append(cur)
    return result


def read_components(path):
    comps = []
    names = set()
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            fields = [x.strip() for x in line.split("|")]
            if len(fields) != 6:
                fail(lineno, "expected 6 fields, found %d" % len(fields))
            kind, name, ctype, params, default, rules = fields
            if kind not in KINDS:
                fail(lineno, "unknown kind %r" % kind)
            if name in names:
                fail(lineno, "duplicate component %r" % name)
            if kind == "value" and params:
                fail(lineno, "a value has no parameters")
            names.add(name)
            comps.append(Component(lineno, kind, name, ctype, params,
                                   default, rules))
    return comps


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


BANNER = """/* Generated by scripts/make-kivarch.py from
   debugger/kivarch/kivarch-components.txt.  Do not edit.  */

"""


def gen_header(comps):
    out = [BANNER]
    out.append("#ifndef DEBUGGER_KIVARCH_KIVARCH_GEN_H\n"
               "#define DEBUGGER_KIVARCH_KIVARCH_GEN_H\n\n")
    for c in comps:
        out.append("/* %s */\n\n" % c.name)
        if c.is_function:
            out.append("typedef %s (kivarch_%s_ftype) (%s);\n"
                       % (c.type, c.name, c.ftype_params()))
        if c.pred:
            out.append("extern bool kivarch_%s_p (struct kivarch *kivarch);\n"
                       % c.name)
        if not c.nogetter:
            if c.is_function:
                out.append("extern %s kivarch_%s (%s);\n"
                           % (c.type, c.name, c.getter_params()))
            else:
                out.append("extern %s kivarch_%s (struct kivarch *kivarch);\n"
                           % (c.type, c.name))
        out.append("extern void set_kivarch_%s (struct kivarch *kivarch, %s %s);\n\n"
                   % (c.name, c.field_type, c.name))
    out.append("#endif /* DEBUGGER_KIVARCH_KIVARCH_GEN_H */\n")
    return "".join(out)


def gen_fields(comps):
    out = [BANNER]
    for c in comps:
        if c.pending or (not c.available and c.wanted_default != "null"):
            out.append("  /* Default %s: not in this build yet.  */\n"
                       % c.wanted_default)
        out.append("  %s%s%s = %s;\n"
                   % (c.field_type, "" if c.field_type.endswith("*") else " ",
                      c.name, c.default))
    return "".join(out)


def gen_log(name):
    return ("  if (kivarch_debug >= 2)\n"
            "    kiv_printf (kiv_stdlog, \"kivarch_%s called\\n\");\n" % name)


def gen_accessors(comps):
    out = []
    for c in comps:
        if c.pred:
            null = "nullptr" if c.is_function or "*" in c.type else "0"
            test = "kivarch->%s != %s" % (c.name, null)
            out.append("bool\nkivarch_%s_p (struct kivarch *kivarch)\n{\n"
                       "  kiv_assert (kivarch != NULL);\n"
                       "  return %s;\n}\n\n" % (c.name, test))
        if not c.nogetter and not c.available:
            out.append("/* kivarch_%s needs %s, which this build does "
                       "not have yet.  */\n\n" % (c.name, ", ".join(c.needs)))
        elif not c.nogetter:
            if c.is_function:
                out.append("%s\nkivarch_%s (%s)\n{\n"
                           % (c.type, c.name, c.getter_params()))
                out.append("  kiv_assert (kivarch != NULL);\n")
                out.append("  kiv_assert (kivarch->%s != NULL);\n" % c.name)
                for e in c.pre:
                    out.append("  kiv_assert (%s);\n" % e)
                out.append(gen_log(c.name))
                call = "kivarch->%s (%s)" % (c.name, c.call_args())
                if c.type == "void":
                    out.append("  %s;\n" % call)
                elif c.post:
                    out.append("  auto result = %s;\n" % call)
                    for e in c.post:
                        out.append("  kiv_assert (%s);\n" % e)
                    out.append("  return result;\n")
                else:
                    out.append("  return %s;\n" % call)
                out.append("}\n\n")
            else:
                out.append("%s\nkivarch_%s (struct kivarch *kivarch)\n{\n"
                           % (c.type, c.name))
                out.append("  kiv_assert (kivarch != NULL);\n")
                for e in c.checked:
                    out.append("  /* Check variable is valid.  */\n")
                    out.append("  kiv_assert (%s);\n" % e)
                out.append(gen_log(c.name))
                out.append("  return kivarch->%s;\n}\n\n" % c.name)
        out.append("void\nset_kivarch_%s (struct kivarch *kivarch,\n"
                   "    %s%s%s)\n{\n  kivarch->%s = %s;\n}\n\n"
                   % (c.name, c.field_type,
                      "" if c.field_type.endswith("*") else " ",
                      c.name, c.name, c.name))
    return "".join(out)


def gen_verify(comps):
    out = ["void\nverify_kivarch (struct kivarch *kivarch)\n{\n"
           "  string_file log;\n\n"
           "  /* Fundamental.  */\n"
           "  if (kivarch->byte_order == MIRT_ENDIAN_UNKNOWN)\n"
           "    log.puts (\"\\n\\tbyte-order\");\n"
           "  if (kivarch->arch_info == NULL)\n"
           "    log.puts (\"\\n\\tmirt_arch_info\");\n\n"
           "  /* Check those that need to be defined for the given "
           "multi-arch level.  */\n"]
    for c in comps:
        dflt = c.default
        if c.becomes is not None:
            out.append("  if (kivarch->%s == %s)\n    kivarch->%s = %s;\n"
                       % (c.name, dflt, c.name, c.becomes))
            if c.invalid is not None:
                out.append("  else if (%s)\n    log.puts (\"\\n\\t%s\");\n"
                           % (c.invalid, c.name))
        elif c.required:
            out.append("  if (kivarch->%s == %s)\n    log.puts (\"\\n\\t%s\");\n"
                       % (c.name, dflt, c.name))
        elif c.invalid is not None:
            out.append("  if (%s)\n    log.puts (\"\\n\\t%s\");\n"
                       % (c.invalid, c.name))
    out.append("  if (!log.empty ())\n"
               "    internal_error (\"verify_kivarch: the following are "
               "invalid ...%s\",\n"
               "\t\t    log.c_str ());\n}\n\n")
    return "".join(out)


def dump_kind(c):
    if c.dump is not None:
        return c.dump
    return "dec"


def gen_dump(comps):
    out = ["void\nkivarch_dump (struct kivarch *kivarch, struct ui_file *file)\n{\n"
           "  kiv_printf (file, \"kivarch_dump: KIV_NM_FILE = %s\\n\",\n"
           "\t      \"<not-defined>\");\n"
           "  kiv_printf (file, \"kivarch_dump: mirt_arch_info = %s\\n\",\n"
           "\t      kivarch->arch_info != nullptr\n"
           "\t      ? kivarch->arch_info->printable_name : \"(null)\");\n"
           "  kiv_printf (file, \"kivarch_dump: byte_order = %s\\n\",\n"
           "\t      plongest (kivarch->byte_order));\n"
           "  kiv_printf (file, \"kivarch_dump: byte_order_for_code = %s\\n\",\n"
           "\t      plongest (kivarch->byte_order_for_code));\n"
           "  kiv_printf (file, \"kivarch_dump: osabi = %s\\n\",\n"
           "\t      plongest (kivarch->osabi));\n"
           "  kiv_printf (file, \"kivarch_dump: target_desc = %s\\n\",\n"
           "\t      host_address_to_string (kivarch->target_desc));\n"]
    for c in comps:
        if c.pred:
            out.append("  kiv_printf (file, \"kivarch_dump: kivarch_%s_p() = %%d\\n\",\n"
                       "\t      kivarch_%s_p (kivarch));\n" % (c.name, c.name))
        if c.is_function:
            out.append("  kiv_printf (file, \"kivarch_dump: %s = <%%s>\\n\",\n"
                       "\t      host_address_to_string "
                       "((const void *) kivarch->%s));\n" % (c.name, c.name))
            continue
        kind = dump_kind(c)
        field = "kivarch->%s" % c.name
        if kind == "dec":
            expr = "plongest (%s)" % field
        elif kind == "hex":
            expr = "core_addr_to_string_nz (%s)" % field
        elif kind == "floatformat":
            expr = "pformat (kivarch->byte_order, %s)" % field
        elif kind == "string":
            expr = "pstring (%s)" % field
        elif kind == "strings":
            expr = "pstring_list (%s).c_str ()" % field
        elif kind == "stringptr":
            expr = "pstring_ptr (%s)" % field
        else:
            expr = "host_address_to_string (%s)" % field
        out.append("  kiv_printf (file, \"kivarch_dump: %s = %%s\\n\",\n"
                   "\t      %s);\n" % (c.name, expr))
    out.append("  if (kivarch->dump_tdep != NULL)\n"
               "    kivarch->dump_tdep (kivarch, file);\n}\n")
    return "".join(out)


def gen_source(comps):
    out = [BANNER,
           "#include \"debugger/kivarch/kivarch-internal.h\"\n\n"
           "#include \"debugger/kivarch/kivarch-dump-support.h\"\n"
           "#include \"debugger/output/ui-file.h\"\n"
           "#include \"debugger/top/utils.h\"\n"
           "#include \"kivsupport/print-utils.h\"\n\n"]
    out.append(gen_verify(comps))
    out.append(gen_dump(comps))
    out.append("\n")
    out.append(gen_accessors(comps))
    return "".join(out)


def gen_needs(comps):
    out = [BANNER]
    seen = []
    for c in comps:
        if c.available:
            for h in c.needs:
                if h not in seen:
                    seen.append(h)
    for h in seen:
        out.append("#include \"%s\"\n" % h)
    return "".join(out)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--components", required=True)
    ap.add_argument("--output-dir", required=True)
    ap.add_argument("--root", required=True,
                    help="top of the source tree, where needed headers "
                    "are looked for")
    args = ap.parse_args()
    comps = read_components(args.components)
    for c in comps:
        c.available = all(os.path.exists(os.path.join(args.root, h))
                          for h in c.needs)
    os.makedirs(args.output_dir, exist_ok=True)
    write_if_changed(os.path.join(args.output_dir, "kivarch-gen.h"),
                     gen_header(comps))
    write_if_changed(os.path.join(args.output_dir, "kivarch-fields.inc"),
                     gen_fields(comps))
    write_if_changed(os.path.join(args.output_dir, "kivarch-needs.inc"),
                     gen_needs(comps))
    write_if_changed(os.path.join(args.output_dir, "kivarch-gen.cc"),
                     gen_source(comps))


if __name__ == "__main__":
    main()
