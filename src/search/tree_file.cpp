/*
 * Reads and writes the TAB-indented tree format. read opens the file, decodes it with bad bytes
 * replaced and hands the text to parse, which turns each line's leading TABs into a depth; write
 * turns each depth back into TABs and writes the lines through GbkText.
 */
#include "search/tree_file.h"

#include "common/error.h"
#include "common/gbk_text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorvex {

QList<TreeFile::Node> TreeFile::parse(const QString& text)
{
    QList<Node> nodes;
    int previousDepth = -1;
    for (const QString& line : GbkText::splitLines(text)) {
        int tabs = 0;
        while (tabs < line.size() && line.at(tabs) == u'\t')
            ++tabs;
        // The depth is held to one more than the line before. Lines with 0 and then 3 TABs get
        // depths 0 and 1, and the first line is always depth 0 because previousDepth starts at -1.
        const int depth = qMin(tabs, previousDepth + 1);
        // All leading TABs are cut from the text, including any past the clamped depth.
        nodes.append({line.mid(tabs), depth});
        previousDepth = depth;
    }
    return nodes;
}

QList<TreeFile::Node> TreeFile::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法读取文件 %1").arg(QDir::toNativeSeparators(path)));
    return parse(GbkText::decodeReplacing(file.readAll()));
}

void TreeFile::write(const QString& path, const QList<Node>& nodes)
{
    QStringList lines;
    lines.reserve(nodes.size());
    for (const Node& node : nodes)
        lines.append(QString(node.depth, u'\t') + node.text);
    // The file's folder is made first, so a tree can be written into a folder that does not exist
    // yet.
    QDir().mkpath(QFileInfo(path).path());
    GbkText::writeLines(path, lines);
}

bool TreeFile::fitsOnALine(const QString& text)
{
    return !text.contains(u'\t') && !text.contains(u'\r') && !text.contains(u'\n');
}

} // namespace zorvex
