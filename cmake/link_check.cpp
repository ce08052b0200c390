// A program of one library linked whole: an engine layer
// (stability/CMakeLists.txt) or an interface folder (corvalen_app_folder in
// cmake/CorvalenHelpers.cmake). It links only when nothing in the library
// calls into a layer above it or a folder it does not declare.
int main()
{
    return 0;
}
