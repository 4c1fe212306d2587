/*
 * Defines a version string, guarded against being included twice.
 */
#ifndef CALC_H
#define CALC_H

#define CALC_VERSION "1.0"

#endif
