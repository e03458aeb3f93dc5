#!/usr/bin/env python3
"""Writes the world-graphic loader table (catalogue/WorldGraphicTable.inc) from the binding list.

The binding list is a text whose lines of the form

    - <ids>: <loader>

bind world-graphic ids to loaders. <ids> is a comma-separated list of ids and ranges ("a-b").
<loader> is one of:
    "Name"                              a loader whose first sprite is Name, with an optional
                                        "(note)" after it that tells two loaders of one name apart
    grid "Name" C × R                   a grid loader (columns x rows)
    *one loader per id*: "A", "B", ...  one loader per id, in ascending id order
    grids C × R, *one loader per id*: "A", "B", ...
    *one loader per id*, each running the loaders of two other ids: 83: 63 and 77; ...
    loads nothing
Every other line is ignored. Each line (or each name of a one-loader-per-id line) is a loader of
its own. The script checks that no id is bound twice and prints the totals it wrote.

Usage: make_world_graphic_table.py <binding list> <output .inc>
"""
import re
import sys

LINE = re.compile(r'^- ([0-9][0-9, \-]*?): (.*)$')
NAME = r'"([^"]*)"'


def parse_ids(text):
    ids = []
    for part in text.split(','):
        part = part.strip()
        if '-' in part:
            a, b = part.split('-')
            ids.extend(range(int(a), int(b) + 1))
        else:
            ids.append(int(part))
    return ids


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    loaders = []   # dicts
    binding = {}   # id -> loader index
    member_of_loader = {}

    def add(ids, **spec):
        spec.setdefault('kind', 'Sprites')
        spec.setdefault('name', None)
        spec.setdefault('columns', 0)
        spec.setdefault('rows', 0)
        spec.setdefault('runs', [])
        spec.setdefault('rockSet', 0)
        spec.setdefault('variant', 1)
        spec.setdefault('note', '')
        spec.setdefault('sameMembersAsId', None)
        spec['ids'] = ids
        index = len(loaders)
        loaders.append(spec)
        for i in ids:
            if i in binding:
                sys.exit('id %d bound twice' % i)
            if not 0 <= i <= 16383:
                sys.exit('id %d out of range' % i)
            binding[i] = index
        return index

    def add_per_id(ids, names_text, line, **spec):
        names = re.findall(NAME, names_text)
        if len(names) != len(ids):
            sys.exit('name count differs from id count: ' + line)
        for i, n in zip(ids, names):
            add([i], name=n, **spec)

    with open(sys.argv[1], encoding='utf-8') as f:
        lines = f.read().splitlines()
    for line in lines:
        m = LINE.match(line)
        if not m:
            continue
        ids = parse_ids(m.group(1))
        rest = m.group(2).strip()
        if rest == 'loads nothing':
            add(ids, kind='Nothing')
            continue
        g = re.match(r'^grid ' + NAME + r' (\d+) × (\d+)$', rest)
        if g:
            add(ids, kind='Grid', name=g.group(1), columns=int(g.group(2)), rows=int(g.group(3)))
            continue
        g = re.match(r'^grids (\d+) × (\d+), \*one loader per id\*: (.*)$', rest)
        if g:
            add_per_id(ids, g.group(3), line, kind='Grid', columns=int(g.group(1)), rows=int(g.group(2)))
            continue
        g = re.match(r'^\*one loader per id\*, each running the loaders of two other ids: (.*)$', rest)
        if g:
            pairs = {}
            for item in g.group(1).split(';'):
                k, v = item.split(':')
                a, b = v.split(' and ')
                pairs[int(k)] = (int(a), int(b))
            if sorted(pairs) != ids:
                sys.exit('run pairs differ from ids: ' + line)
            for i in ids:
                add([i], kind='RunsTwo', runIds=list(pairs[i]))
            continue
        g = re.match(r'^\*one loader per id\*: (.*)$', rest)
        if g:
            add_per_id(ids, g.group(1), line)
            continue
        g = re.match('^' + NAME + r'(?: \((.*)\))?$', rest)
        if not g:
            sys.exit('cannot read: ' + line)
        name, note = g.group(1), g.group(2) or ''
        spec = dict(name=name, note=note)
        r = re.match(r'^rock set (\d)$', note)
        if r:
            spec['rockSet'] = int(r.group(1))
        r = re.match(r'^runs the loader of id (\d+) first$', note)
        if r:
            spec['runIds'] = [int(r.group(1))]
        r = re.search(r'palette variant (\d+)', note)
        if r:
            spec['variant'] = int(r.group(1))
        r = re.match(r'^the same sprites into the same members as the loader of id (\d+)$', note)
        if r:
            spec['sameMembersAsId'] = int(r.group(1))
        add(ids, **spec)

    # Loaders run by other loaders, by loader index.
    for spec in loaders:
        spec['runs'] = [binding[i] for i in spec.get('runIds', [])]
    # Sprite members: one per loader that loads a first sprite; the rock sets share the member of
    # their common first sprite, and a loader that loads another loader's sprites into the same
    # members shares that loader's.
    members = 0
    rock_member = None
    for index, spec in enumerate(loaders):
        if spec['kind'] in ('Nothing', 'RunsTwo'):
            spec['member'] = -1
        elif spec['rockSet']:
            if rock_member is None:
                rock_member = members
                members += 1
            spec['member'] = rock_member
        elif spec['sameMembersAsId'] is not None:
            spec['member'] = None  # resolved below
        else:
            spec['member'] = members
            members += 1
    for spec in loaders:
        if spec['member'] is None:
            spec['member'] = loaders[binding[spec['sameMembersAsId']]]['member']

    def cstr(s):
        return 'nullptr' if s is None else '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'

    # Bindings as runs of consecutive ids with one loader.
    runs = []
    for i in sorted(binding):
        if runs and runs[-1][1] == i - 1 and runs[-1][2] == binding[i]:
            runs[-1][1] = i
        else:
            runs.append([i, i, binding[i]])

    out = []
    out.append('// Generated by tools/catalogue/make_world_graphic_table.py from the binding list; do not edit.')
    out.append('// Loaders: %d. Bound ids: %d. Sprite members: %d. Highest bound id: %d.' %
               (len(loaders), len(binding), members, max(binding)))
    out.append('// clang-format off')
    out.append('inline constexpr int kWorldGraphicLoaderCount = %d;' % len(loaders))
    out.append('inline constexpr int kWorldGraphicBoundIds = %d;' % len(binding))
    out.append('inline constexpr int kWorldGraphicMemberCount = %d;' % members)
    out.append('inline constexpr WorldGraphicLoaderSpec kWorldGraphicLoaderSpecs[kWorldGraphicLoaderCount] = {')
    for index, s in enumerate(loaders):
        runs_of = s['runs'] + [-1] * (2 - len(s['runs']))
        out.append('    {%s, LoaderKind::%s, %d, %d, {%d, %d}, %d, %d, %d, %s},  // %d' % (
            cstr(s['name']), s['kind'], s['columns'], s['rows'], runs_of[0], runs_of[1], s['rockSet'],
            s['variant'], s['member'], cstr(s['note'] or None), index))
    out.append('};')
    out.append('inline constexpr WorldGraphicBinding kWorldGraphicBindings[] = {')
    for first, last, loader in runs:
        out.append('    {%d, %d, %d},' % (first, last, loader))
    out.append('};')
    out.append('// clang-format on')
    with open(sys.argv[2], 'w', encoding='utf-8') as f:
        f.write('\n'.join(out) + '\n')
    print('loaders %d, bound ids %d, members %d, highest id %d, runs %d' %
          (len(loaders), len(binding), members, max(binding), len(runs)))


if __name__ == '__main__':
    main()
