#pragma once

// The spread of a figure over a bench's runs: each run's value added, then
// its minimum, median and maximum (the benches print all three, since one
// run on a shared machine says little).
#include <QByteArray>
#include <QFile>
#include <QVector>

#include <algorithm>

struct Spread {
    QVector<double> v;
    void add(double x) { v.append(x); }
    bool isEmpty() const { return v.isEmpty(); }
    double min() const { return *std::min_element(v.begin(), v.end()); }
    double max() const { return *std::max_element(v.begin(), v.end()); }
    double median() const {
        QVector<double> s = v;
        std::sort(s.begin(), s.end());
        return s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
    }
};

// The machine's load (/proc/loadavg, its line as it stands), printed beside
// a bench's figures: on a shared machine they mean little without it.
inline QByteArray loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unknown\n");
}
