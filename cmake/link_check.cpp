// A program of one engine layer linked whole (stability/CMakeLists.txt): it
// links only when nothing in the layer calls into a layer above it.
int main()
{
    return 0;
}
