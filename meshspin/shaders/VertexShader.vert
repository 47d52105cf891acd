// meshspin: places the mesh and colours each vertex from its binormal.
attribute vec3 rm_Vertex;
attribute vec3 rm_Binormal;
uniform mat4 matViewProjection;
varying vec3 colour;

void main() {
    gl_Position = matViewProjection * vec4(rm_Vertex, 1.0);
    colour = rm_Binormal * 0.5 + 0.5;
}
