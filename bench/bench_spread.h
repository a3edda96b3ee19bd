#pragma once

// The spread of a figure over a bench's runs: each run's value added, then
// its minimum, median and maximum (the benches print all three, since one
// run on a shared machine says little).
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
