# Shared by the whole-program runs (sourced): the folders their client starts with, all in the
# run's own scratch folder. The program's user folder follows from HOME as a player's does
# (XDG_DATA_HOME and XDG_CONFIG_HOME unset). The cache folder is named outright: without
# XDG_CACHE_HOME the graphics driver keeps its shader cache under the home the password file
# names, whatever HOME says, which is the real home of whoever runs the tests; and a shader cache
# folder of the caller's own (MESA_SHADER_CACHE_DIR) would come before it.
client_folders() {  # <home, or "-" for a player without one> <cache folder>
  unset XDG_DATA_HOME XDG_CONFIG_HOME MESA_SHADER_CACHE_DIR MESA_GLSL_CACHE_DIR
  if [ "$1" = - ]; then unset HOME; else export HOME="$1"; fi
  export XDG_CACHE_HOME="$2"
}
