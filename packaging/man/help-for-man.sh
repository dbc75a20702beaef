#!/bin/sh
# What help2man runs in place of a program (copied under the program's name; the program
# itself is $ZUN_MAN_PROGRAM): its --help with each line of a "Commands:" list as a paragraph
# of its own, which help2man would otherwise run together; anything else as the program says
# it. Messages on standard error stay out of the page.
if [ "$1" = "--help" ]; then
    "$ZUN_MAN_PROGRAM" --help 2>/dev/null |
        awk '/^Commands:/ { c = 1; print; next } c && /^  / { print; print ""; next } { c = 0; print }'
else
    exec "$ZUN_MAN_PROGRAM" "$@" 2>/dev/null
fi
