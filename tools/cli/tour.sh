#!/usr/bin/env bash
# tools/cli/tour.sh: a short tour of both libraries through the calvora and
# norvale hosts.
#
#   tour.sh CALVORA NORVALE OUTDIR
#
# Runs a few calls of each subsystem and one fit, whose tolerance-zone diagram
# goes to OUTDIR/fit-40-H7-g6.svg.
set -euo pipefail
calvora=${1:?usage: tour.sh CALVORA NORVALE OUTDIR}
norvale=${2:?usage: tour.sh CALVORA NORVALE OUTDIR}
outdir=${3:?usage: tour.sh CALVORA NORVALE OUTDIR}

show() {
    printf '\n$ %s\n' "$(basename "$1") ${*:2}"
    "$@"
}

echo "== calvora: arithmetic, elementary functions, radix"
show "$calvora" Round 2.675 2
show "$calvora" Pi
show "$calvora" Sin 0.5
show "$calvora" DMS 12.5125
show "$calvora" Hex 48879
echo
echo "== number theory"
show "$calvora" Primes 30
show "$calvora" Fctr 360
show "$calvora" Rat 3.14159265358979 3
show "$calvora" nCr 49 6
echo
echo "== geometry, statistics"
show "$calvora" help _TriaA
show "$calvora" ArrMean 2 4 4 4 5 5 7 9
show "$calvora" ArrMed 9 2 7 4
show "$calvora" _ArraySlope --x 1 2 3 4 --y 2.1 3.9 6.2 7.8
echo
echo "== special functions and distributions"
show "$calvora" Gamma 4.5
show "$calvora" Erf 0.5
show "$calvora" NormCDF 1.96 0 1
show "$calvora" TINV 0.975 3
echo
echo "== complex numbers"
show "$calvora" CMul 1,2 3,4
show "$calvora" CAbs 3,4
show "$calvora" CPow 2,0 3
echo
echo "== norvale: limits and fits"
show "$norvale" Tolerance 40 IT7
show "$norvale" EI 40 K IT7
svg="$outdir/fit-40-H7-g6.svg"
show "$norvale" fit 40 H7/g6 --svg "$svg"
echo
echo "The tolerance-zone diagram of 40 H7/g6 is in $svg"
