// Sections for what the real-time thread touches, so that it lies together on a few pages. Virtual
// tables cannot carry an attribute; rt_sections.ld moves them.
#pragma once

#define QUOREL_RT_CODE [[gnu::section("RT_CODE")]]
#define QUOREL_RT_CONST [[gnu::section("RT_CONST")]]
#define QUOREL_RT_DATA [[gnu::section("RT_DATA")]]
