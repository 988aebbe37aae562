#pragma once
// Splitting and joining the comma- and bar-separated lists of the program's texts.
#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

// Clears Parts, then one element per field between separators, empty fields kept
// (a trailing separator gives a last empty element); an empty S gives no element.
void SplitByChar(const QString &S, QChar Sep, QStringList &Parts);

// Appends to Parts (not cleared) the pieces of S cut at every Sep at bracket depth 0
// (OpenCh raises the depth, CloseCh lowers it) and the rest after the last cut;
// an empty S appends nothing.
void SplitNested(const QString &S, QChar Sep, QChar OpenCh, QChar CloseCh, QStringList &Parts);

// The elements with Sep between neighbours; no elements give the empty text.
void JoinWithChar(const QStringList &Parts, QChar Sep, QString &S);

// Each element as a decimal integer (optional sign, digits only, within int range);
// any other element raises "StrArrayToIntArray".
void StrArrayToIntArray(const QStringList &Parts, std::vector<int> &Values);
