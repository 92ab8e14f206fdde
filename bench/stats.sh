# What the shell benchmarks share (sourced): the median of a column of numbers,
# their spread as bench/BenchTable.h defines it (the larger distance of the first
# or third quartile from the median, over the median) and a row's spread cell.

# The median of the numbers on stdin, one a line.
median() {
    sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# The spread of the numbers on stdin, one a line, as a fraction.
spread() {
    sort -n | awk '
        function at(q,   pos, lo, hi) {
            pos = q * (NR - 1); lo = int(pos); hi = lo + 1 > NR - 1 ? NR - 1 : lo + 1
            return v[lo] + (v[hi] - v[lo]) * (pos - lo)
        }
        { v[NR - 1] = $1 }
        END {
            if (NR < 2) { print 0; exit }
            m = at(0.5); lo = m - at(0.25); hi = at(0.75) - m
            print (m > 0 ? (lo > hi ? lo : hi) / m : 0)
        }'
}

# The spread cell of a row from the figure's and the baseline's spreads.
spread_cell() {
    awk -v f="$1" -v b="$2" 'BEGIN {
        printf "±%.1f%% / ±%.1f%%%s", f * 100, b * 100, (f > 0.05 || b > 0.05) ? " **outside ±5%**" : ""
    }'
}
