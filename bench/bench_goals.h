#pragma once
// The figures a benchmark is held to, printed after its run beside their goals and, where the
// goal is relative, beside the run it is compared with (a bare window, the first sales of the
// run), so that a regression shows at the next run. Nothing is judged: a figure over its goal is
// marked, the exit code stays 0.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchgoals {

// Every sample of a named figure over the whole run (all repetitions).
inline std::map<std::string, std::vector<double>> &samples()
{
    static std::map<std::string, std::vector<double>> all;
    return all;
}

inline void add(const std::string &name, double value) { samples()[name].push_back(value); }

inline double median(const std::string &name)
{
    auto it = samples().find(name);
    if (it == samples().end() || it->second.empty())
        return 0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline bool has(const std::string &name) { return samples().count(name) && !samples()[name].empty(); }

inline void header() { std::printf("\n%-46s %12s %12s   %s\n", "goal", "figure", "goal", "against"); }

// A figure and its ceiling: "figure  <= goal", marked when over it.
inline void line(const char *what, double figure, double goal, const char *unit, const std::string &against = {})
{
    std::printf("%-46s %9.2f %-2s %9.2f %-2s   %s%s\n", what, figure, unit, goal, unit, against.c_str(),
                figure > goal ? "  << over the goal" : "");
}

// A figure without a goal of its own, beside what it is compared with.
inline void figure(const char *what, double value, const char *unit, const std::string &against = {})
{
    std::printf("%-46s %9.2f %-2s %9s %-2s   %s\n", what, value, unit, "", "", against.c_str());
}

inline std::string ratio(double figure, double reference, const char *name)
{
    char text[160];
    if (reference <= 0)
        std::snprintf(text, sizeof text, "no %s", name);
    else
        std::snprintf(text, sizeof text, "%.2fx %s (%.2f)", figure / reference, name, reference);
    return text;
}

} // namespace benchgoals
