#include <stdio.h>
#include <stdlib.h>

#include "calc.h"

/* Adds up the numbers given on the command line. */
static long sum(int count, char** values)
{
    long total = 0;
    for (int i = 0; i < count; i++) {
        total += atol(values[i]);
    }
    return total;
}

static void usage(void)
{
    fprintf(stderr, "usage: calc NUMBER...\n");
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        usage();
        return 2;
    }
    printf("%ld\n", sum(argc - 1, argv + 1));
    return 0;
}
