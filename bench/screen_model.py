"""What a terminal shows after the bytes the program sent: a small model.

The benchmarks look for texts on the screen, not in the byte stream: the
program may send the cells of one update in any order (down a column, or
all cells of one colour first), so a word need not arrive in one piece.

The model knows the controls the program and the curses library send:
cursor addressing and relative moves, carriage return, line feed (a pure
move down: the program runs without output newline translation), back
space, tab, erasing the screen or a line, reverse index, the alternate
screen, and ignores renditions, modes, operating system commands and
character set selection. Writing the last column leaves the cursor waiting
to wrap, as on xterm.
"""

import re

SEQUENCE = re.compile(
    rb"\x1b\[([0-?]*)[ -/]*([@-~])"     # control sequence
    rb"|\x1b\][^\x07\x1b]*(?:\x07|\x1b\\)"  # operating system command
    rb"|\x1b[()*+][0-9A-Za-z]"           # character set
    rb"|\x1b[=>78cDEHMNOZ\\]"          # other escapes
    rb"|[\x00-\x1f\x7f]")


class Screen:
    def __init__(self, rows=25, columns=80):
        self.rows, self.columns = rows, columns
        self.row = self.column = 0
        self.wrap = False
        self.pending = b""
        self.clear()

    def clear(self):
        self.cells = [[" "] * self.columns for _ in range(self.rows)]

    def text(self):
        return "\n".join("".join(line) for line in self.cells)

    def shows(self, words):
        screen = self.text()
        return all(word in screen for word in words)

    def feed(self, data):
        data = self.pending + data
        self.pending = b""
        position = 0
        while position < len(data):
            byte = data[position]
            if byte == 0x1b or byte < 0x20 or byte == 0x7f:
                match = SEQUENCE.match(data, position)
                if match is None:
                    if len(data) - position < 64:  # cut off: the rest comes later
                        self.pending = data[position:]
                        return
                    position += 1
                    continue
                self._control(match)
                position = match.end()
                continue
            length = 1 if byte < 0x80 else 2 if byte < 0xE0 else 3 if byte < 0xF0 else 4
            if position + length > len(data):
                self.pending = data[position:]
                return
            self._put(data[position:position + length].decode("utf-8", "replace"))
            position += length

    def _put(self, glyph):
        if self.wrap:
            self.wrap = False
            self.column = 0
            self.row = min(self.rows - 1, self.row + 1)
        self.cells[self.row][self.column] = glyph
        if self.column == self.columns - 1:
            self.wrap = True
        else:
            self.column += 1

    def _move(self, row=None, column=None):
        self.wrap = False
        if row is not None:
            self.row = max(0, min(self.rows - 1, row))
        if column is not None:
            self.column = max(0, min(self.columns - 1, column))

    def _control(self, match):
        text = match.group(0)
        if match.group(2) is not None:
            final = match.group(2)
            raw = match.group(1)
            if raw.startswith((b"?", b">", b"=")):
                if final in b"hl" and raw[1:].split(b";")[0] in (b"1049", b"47", b"1047"):
                    self.clear()
                return
            numbers = [int(p) if p else 0 for p in raw.split(b";")] if raw else []
            first = numbers[0] if numbers else 0
            count = max(1, first)
            if final in (b"H", b"f"):
                row = numbers[0] if numbers and numbers[0] else 1
                column = numbers[1] if len(numbers) > 1 and numbers[1] else 1
                self._move(row - 1, column - 1)
            elif final == b"G":
                self._move(column=count - 1)
            elif final == b"d":
                self._move(row=count - 1)
            elif final == b"A":
                self._move(row=self.row - count)
            elif final == b"B":
                self._move(row=self.row + count)
            elif final == b"C":
                self._move(column=self.column + count)
            elif final == b"D":
                self._move(column=self.column - count)
            elif final == b"J":
                if first == 2 or first == 3:
                    self.clear()
                elif first == 0:
                    self.cells[self.row][self.column:] = [" "] * (self.columns - self.column)
                    for line in self.cells[self.row + 1:]:
                        line[:] = [" "] * self.columns
            elif final == b"K":
                if first == 0:
                    self.cells[self.row][self.column:] = [" "] * (self.columns - self.column)
                elif first == 2:
                    self.cells[self.row] = [" "] * self.columns
            return
        if text == b"\r":
            self._move(column=0)
        elif text == b"\n":
            self._move(row=self.row + 1)
        elif text == b"\x08":
            self._move(column=self.column - 1)
        elif text == b"\t":
            self._move(column=min(self.columns - 1, (self.column // 8 + 1) * 8))
        elif text == b"\x1bM":
            self._move(row=self.row - 1)
