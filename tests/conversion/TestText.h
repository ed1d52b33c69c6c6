#pragma once

#include <QByteArray>
#include <QtTest>

#include <string>

// Blocks are byte strings; comparing them as QByteArray makes a failure print both texts.
inline std::string str(const QByteArray& b)
{
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}
#define QCOMPARE_TEXT(actual, expected)                                                                      \
    QCOMPARE(QByteArray::fromStdString(actual), QByteArray::fromStdString(expected))
