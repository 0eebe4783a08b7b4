#pragma once

#include <QList>
#include <QString>

namespace zorvex {

// A tree kept as text: one line per node in depth-first order, one TAB per level of depth
// before the node's text, GBK, CR LF.
namespace TreeFile {

struct Node {
    QString text;
    int depth = 0;
    friend bool operator==(const Node&, const Node&) = default;
};

// Reads `path`. A damaged file still loads: bytes that are not GBK read as U+FFFD and a line
// deeper than one below the line before it hangs one level below it. Throws Error when the file
// cannot be read.
QList<Node> read(const QString& path);
// Nodes from the text of a tree file, with the same repairs as read().
QList<Node> parse(const QString& text);
// Writes the nodes whole and atomically; a node's text must hold no TAB or line break.
void write(const QString& path, const QList<Node>& nodes);
// Whether `text` can be a node's line: no TAB, CR or LF in it.
bool fitsOnALine(const QString& text);

} // namespace TreeFile

} // namespace zorvex
