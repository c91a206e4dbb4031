# fish completion for velmora, the CHIP-8 ROM to TI calculator link file converter.

complete -c velmora -s c -l calc -x -d 'The target calculator' \
    -a "ti89\t'TI-89 (.89y)' ti92p\t'TI-92 Plus (.9xy)' v200\t'Voyage 200 (.v2y)'"
complete -c velmora -s f -l folder -x -d 'On-calculator folder, clipped to 8 characters (default: main)'
complete -c velmora -s o -l output -r -F -d 'The file to place output in'
complete -c velmora -s v -l var-name -x -d 'On-calculator variable name, clipped to 8 characters'
complete -c velmora -s h -l help -d 'Print help information'
complete -c velmora -s V -l version -d 'Print version information'
# The ROM itself: any file, whatever its extension.
complete -c velmora -F
