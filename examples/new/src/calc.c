#include <stdio.h>
#include <stdlib.h>

#include "calc.h"

/* Adds up the numbers given on the command line; stops at the first bad one. */
static int sum(int count, char** values, long* total)
{
    *total = 0;
    for (int i = 0; i < count; i++) {
        char* end;
        long value = strtol(values[i], &end, 10);
        if (*values[i] == '\0' || *end != '\0') {
            fprintf(stderr, "calc: not a number: %s\n", values[i]);
            return 0;
        }
        *total += value;
    }
    return 1;
}

static void usage(void)
{
    fprintf(stderr, "usage: calc NUMBER...\n");
}

int main(int argc, char** argv)
{
    long total;
    if (argc < 2) {
        usage();
        return 2;
    }
    if (!sum(argc - 1, argv + 1, &total)) {
        return 1;
    }
    printf("%ld\n", total);
    return 0;
}
