# Advanced Grapher table to point table, the way one would write it in awk: skip the three
# header lines, then write x and y of each line as "%g  %g", each number scaled by its
# power-of-ten suffix "*10^E" or "*10^(E)". Written for well-formed tables such as the
# benchmark's own, where every suffix carries its exponent.
#
#   mawk -f agtable.awk [-v out=FILE] TABLE      (without out= the table goes to standard output)

function scaled(text,    at, rest, exponent) {
    at = index(text, "*10^")
    if (at == 0)
        return text + 0
    rest = substr(text, at + 4)
    if (substr(rest, 1, 1) == "(")
        rest = substr(rest, 2)
    exponent = int(rest)
    return substr(text, 1, at - 1) * 10 ^ exponent
}

BEGIN {
    if (out == "")
        out = "/dev/stdout"
}

NR > 3 {
    printf "%g  %g\n", scaled($1), scaled($2) > out
}
