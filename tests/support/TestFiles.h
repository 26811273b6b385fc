#pragma once
// Reading and writing a whole file in a test, without the code under test.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace kx5n::test {

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates or truncates the file with exactly these bytes; a failure fails the test.
inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace kx5n::test
