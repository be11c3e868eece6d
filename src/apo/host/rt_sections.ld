/* Adds to the sections of rt_sections.h what the compiler makes by itself: the thunk through which
   the host enters APOProcess, and our classes' virtual tables. */
SECTIONS {
  RT_CODE BLOCK(__section_alignment__) : {
    *(RT_CODE)
    *(.text$_ZThn*APOProcess*)
  }
}
INSERT AFTER .text;

SECTIONS {
  RT_CONST BLOCK(__section_alignment__) : {
    *(RT_CONST)
    *(.rdata$_ZTVN6quorel*)
  }
}
INSERT BEFORE .rdata;
