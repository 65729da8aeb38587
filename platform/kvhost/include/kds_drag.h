// The drag prompt: while the user moves the cursor the host hands each position to a sampler,
// which draws feedback for it or gives a transform with which the host shows the selection set
// moved.
#pragma once

typedef double kds_matrix[4][4];

// The sampler gets the cursor position (user coordinates) and a matrix set to the identity. It
// gives KV_NORM when it filled in the matrix, KV_NONE when the set stays where it is.
typedef int (*kds_dragsampler)(double* position, double (*matrix)[4]);

// Shows the prompt and calls the sampler with every cursor position until the user ends the
// prompt: KV_NORM with the point picked or typed (user coordinates) in out, KV_KWORD for a
// keyword of kds_initget (kds_getinput gives it), KV_NONE for Enter, KV_CANCEL, or KV_ERROR. The
// set must be live; cursor is the host's cursor kind. KV_ERROR without a prompt for a set that
// is not live, a null sampler or a null out.
int kds_draggen(const long* ss, const char* prompt, int cursor, kds_dragsampler sampler,
                double* out);
