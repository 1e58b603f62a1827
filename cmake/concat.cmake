# Writes the files INPUTS (a ;-list) one after another into OUTPUT.
# Usage: cmake -DINPUTS=a;b -DOUTPUT=c -P concat.cmake
set(text "")
foreach(input IN LISTS INPUTS)
    file(READ ${input} part)
    string(APPEND text "${part}")
endforeach()
file(WRITE ${OUTPUT}.part "${text}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
