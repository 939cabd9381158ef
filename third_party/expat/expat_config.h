/* SPDX-License-Identifier: MIT */
/* expat's build settings for the static build from this folder, in place of the header its own
   build generates: a little-endian target, with namespaces and DTDs (for the limit on entity
   expansion); Windows draws its hash salt from rand_s(). */
#ifndef EXPAT_CONFIG_H
#define EXPAT_CONFIG_H 1
#define BYTEORDER 1234
#define HAVE_STDINT_H 1
#define HAVE_STDLIB_H 1
#define HAVE_STRING_H 1
#define XML_CONTEXT_BYTES 1024
#define XML_DTD 1
#define XML_NS 1
#endif
