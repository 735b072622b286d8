#!/usr/bin/env python3
"""Writes the manual page of quennix-cli: TEMPLATE (man(7) source) with each
command's own --help, converted to roff, in the place of the comment line
`.\" The commands, each from its --help.` The commands are the ones
`PROGRAM --help` lists, so a new command appears in the page without a change
here or in the template.

Usage: man-from-help.py PROGRAM TEMPLATE OUTPUT
"""
import os
import subprocess
import sys


def help_of(program, *words):
    environment = dict(os.environ, LC_ALL="C.UTF-8")
    return subprocess.run([program, *words, "--help"], check=True, capture_output=True, encoding="utf-8",
                          env=environment).stdout


def escaped(text):
    """Text for a roff line: backslashes and minus signs escaped, no leading control character."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def command_names(overview):
    """The commands of the overview's list "Befehle:", one a line "  name  summary"."""
    lines = overview.splitlines()
    names = []
    for line in lines[lines.index("Befehle:") + 1:]:
        if not line.startswith("  "):
            break
        names.append(line.split()[0])
    return names


def synopsis(block, name):
    """'Aufruf: quennix-cli NAME …' and the forms below it, each continued on indented lines."""
    forms = []
    for line in block:
        if line.startswith("Aufruf: ") or line.startswith("        quennix-cli "):
            forms.append(line.split("quennix-cli ", 1)[1])
        else:
            forms[-1] += " " + line.strip()
    # Left-adjusted, so that no line of a form is spread out with extra blanks.
    roff = [".PP", ".ad l"]
    for i, form in enumerate(forms):
        rest = form[len(name):].strip() if form.startswith(name) else form
        roff += ([".br"] if i else []) + [".B quennix\\-cli " + escaped(name), escaped(rest)]
    return roff + [".ad b"]


def option_tag(tag):
    """'--port N|PFAD' with the options bold and their values italic."""
    words = [("\\fB%s\\fR" if word.startswith("-") else "\\fI%s\\fR") % escaped(word) for word in tag.split(" ")]
    return " ".join(words)


def options(block):
    roff = []
    for line in block[1:]:
        if line.startswith("  -"):
            tag, _, description = line.strip().partition("  ")
            roff += [".TP", option_tag(tag)]
            if description.strip():
                roff.append(escaped(description.strip()))
        else:
            roff.append(escaped(line.strip()))
    return roff


def command_section(program, name):
    roff = [".SS " + name]
    blocks = [block.splitlines() for block in help_of(program, name).strip("\n").split("\n\n")]
    for block in blocks:
        if block[0].startswith("Aufruf: "):
            roff += synopsis(block, name)
        elif block[0] == "Optionen:":
            roff += options(block)
        else:
            roff += [".PP"] + [escaped(line) for line in block]
    return roff


def main():
    program, template, output = sys.argv[1:]
    sections = []
    for name in command_names(help_of(program)):
        sections += command_section(program, name)
    with open(template, encoding="utf-8") as source:
        page = source.read()
    marker = '.\\" The commands, each from its --help.\n'
    if marker not in page:
        sys.exit("man-from-help.py: %s has no line %r" % (template, marker))
    page = page.replace(marker, "\n".join(sections) + "\n", 1)
    with open(output, "w", encoding="utf-8") as target:
        target.write(page)


if __name__ == "__main__":
    main()
